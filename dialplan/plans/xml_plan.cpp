// SPDX-License-Identifier: Apache-2.0
#include "dialplan/plans/xml_plan.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <set>
#include <unordered_set>

#include "dialplan/plans/from_generation.h"
#include "dialplan/plans/parameter_list.h"
#include "generate/output_objects.h"
#include "model/config_file.h"
#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

// The tokens a port's PrimaryLine may name, by their display names.
constexpr std::array<std::string_view, kTrunkCount + 1> kLineTokens = {
    "sp1", "sp2", "sp3", "sp4", "li", "bt1", "bt2", "vg3", "vg4", "vg6", "vg7", "pp"};
// Checked while compiling, so a trunk added to TrunkNames without its token here stops the build.
// The array has kTrunkCount + 1 places, so once every trunk's token and OBiTALK's are found in it,
// distinct tokens leave no place for a repeat.
static_assert(
    [] {
      const auto listed = [](std::string_view token) {
        return std::find(kLineTokens.begin(), kLineTokens.end(), token) != kLineTokens.end();
      };
      for (std::string_view trunk : TrunkNames) {
        if (!listed(kRouteTokens[FormTokenIndex(trunk)].token)) return false;
      }
      // The other direction: RouteTokenIndex gives the table's size for a token it does not know.
      for (std::string_view token : kLineTokens) {
        if (RouteTokenIndex(token) == kRouteTokens.size()) return false;
      }
      return listed(kRouteTokens[FormTokenIndex("OBiTALK")].token);
    }(),
    "every trunk's token and OBiTALK's, each once");

// The number "#" stands for when `name` fits `pattern`, else -1.
int Match(std::string_view pattern, std::string_view name) {
  const std::size_t hash = pattern.find('#');
  // A pattern without "#" must fit exactly and gives 0, which is a match too; callers therefore
  // test for n >= 0, not for n > 0.
  if (hash == std::string_view::npos) return pattern == name ? 0 : -1;
  const std::string_view head = pattern.substr(0, hash);
  const std::string_view tail = pattern.substr(hash + 1);
  // The "<=" asks for at least one character in place of "#" and keeps head and tail from
  // overlapping. With "a.#." the name "a.12." has 5 characters against 3, leaving "12"; "a.." is
  // refused.
  if (name.size() <= head.size() + tail.size() || !name.starts_with(head) ||
      !name.ends_with(tail)) {
    return -1;
  }
  const std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  // Three digits keep n at 999 or below, so the sum cannot overflow.
  if (digits.size() > 3) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The reverse of Match: "a.#." with 2 gives "a.2.", and a pattern without "#" comes back
// unchanged.
std::string ObjectName(std::string_view pattern, int n) {
  std::string name(pattern);
  if (std::size_t hash = name.find('#'); hash != std::string::npos)
    name.replace(hash, 1, std::to_string(n));
  return name;
}

std::string_view PatternOf(OutputObject object) { return RowOf(object).xmlName; }

// "SP1 Service", "PSTN Line", or a token itself, to the route token.
std::string LineToken(std::string_view text) {
  for (std::string_view token : kLineTokens) {
    if (DisplayName(token) == text) return std::string(token);
    std::string upper(token);
    for (char& c : upper) c = char(c - 'a' + 'A');
    if (text == token || text == upper) return std::string(token);
  }
  if (text == "LINE") return "li";
  // Add reports this "" as a line that names no trunk, unless the text itself was empty.
  return "";
}

// Where the map behind a label lives in the file, for the missing list.
std::string WhereLabelLives(std::string_view label) {
  // The label's last character is the object's number: "sp2" gives 2.
  auto numbered = [&](OutputObject kind) {
    return ObjectName(PatternOf(kind), label.back() - '0');
  };
  // A service provider's map takes two objects, the profile that holds it and the service line
  // that binds it, so both are named. "sp5" fails the range and is taken for a user map's label.
  if (label.size() == 3 && label.starts_with("sp") && label[2] >= '1' && label[2] <= '4') {
    return numbered(OutputObject::Profile) + " with " + numbered(OutputObject::ServiceLine);
  }
  if (label == "li") return std::string(PatternOf(OutputObject::Line));
  if (label.size() == 3 && label.starts_with("bt")) return numbered(OutputObject::Bluetooth);
  if (label.size() == 3 && label.starts_with("vg")) return numbered(OutputObject::Gateway);
  return "a UserDigitMap labelled " + std::string(label);
}

// Gathers the plan while the file's objects arrive in any order. What depends on other objects
// (profiles, service lines, ports, the auto attendant) waits in members of its own; the rest goes
// straight into out.plan. ServiceProviders, Dialers and MissingMaps then finish the plan, in that
// order, once every object has been added.
struct Builder {
  XmlPlan out;
  std::map<int, std::string> profiles;  // number -> DigitMap
  struct ServiceLine {
    std::string profile;  // "A".."D"
    std::string inbound;
    bool hasInbound = false;
  };
  std::map<int, ServiceLine> serviceLines;
  std::map<int, Dialer> ports;
  std::optional<Dialer> autoAttendant;
  // Each line once, however often a file repeats the object it comes from.
  std::unordered_set<std::string> named;
  std::size_t slotsNamed = 0;    // names of no speed-dial slot, each said
  std::size_t unnamedSlots = 0;  // and those past the first few, counted
  static constexpr std::size_t kSlotsNamed = 10;

  // The set only tells whether a line is new; out.missing keeps the lines in the order they were
  // first found.
  void Missing(std::string line) {
    if (named.insert(line).second) out.missing.push_back(std::move(line));
  }

  // The value of a parameter the plan needs; named as missing when absent.
  std::string Need(const XmlObject& object, std::string_view parameter, std::string_view what) {
    // A parameter that is present but empty is not missing: its empty value is taken as it stands.
    if (const XmlParameter* p = object.Find(parameter)) return p->value;
    Missing(std::string(what) + " (" + std::string(parameter) + " of " + object.name + ")");
    return "";
  }

  // Files one object under its kind. n is the number Match read from the name, 0 for a pattern
  // without "#", and the kinds that have no number leave it unused.
  void Add(const XmlObject& object, OutputObject kind, int n) {
    const std::string number = std::to_string(n);
    switch (kind) {
      case OutputObject::Port: {
        Dialer port{"PH" + number, "", "", ""};
        port.digitMap = Need(object, "DigitMap", port.name + " Digit Map");
        port.outboundRoute = Need(object, "OutboundCallRoute", port.name + " Outbound Call Route");
        const std::string line = Need(object, "PrimaryLine", port.name + " Primary Line");
        port.primaryLine = LineToken(line);
        if (!line.empty() && port.primaryLine.empty()) {
          Missing(port.name + " Primary Line \"" + Shortened(line) + "\" names no trunk (" +
                  object.name + ")");
        }
        // A port that the file repeats replaces the earlier one whole.
        ports[n] = std::move(port);
        break;
      }
      case OutputObject::Profile:
        profiles[n] = Need(object, "DigitMap", "Profile " + number + " Digit Map");
        break;
      case OutputObject::ServiceLine: {
        // A repeated service line updates the same entry, and only with the parameters it has.
        ServiceLine& line = serviceLines[n];
        if (const XmlParameter* p = object.Find("X_ServProvProfile")) line.profile = p->value;
        // hasInbound tells an absent route from an empty one: an empty route still reaches the
        // plan, an absent one does not.
        if (const XmlParameter* p = object.Find("X_InboundCallRoute")) {
          line.inbound = p->value;
          line.hasInbound = true;
        }
        break;
      }
      case OutputObject::Line:
      case OutputObject::Bluetooth: {
        const std::string token = kind == OutputObject::Line ? "li" : "bt" + number;
        out.plan.digitMaps[token] = Need(object, "DigitMap", MapObjectName(token));
        if (const XmlParameter* p = object.Find("InboundCallRoute"))
          out.plan.inboundRoutes.push_back({token, p->value});
        break;
      }
      case OutputObject::Gateway:
        out.plan.digitMaps["vg" + number] = Need(object, "DigitMap", MapObjectName("vg" + number));
        break;
      case OutputObject::AutoAttendant:
        autoAttendant = Dialer{std::string(kAutoAttendantDialer), "", "", ""};
        autoAttendant->digitMap = Need(object, "DigitMap", "Auto Attendant Digit Map");
        autoAttendant->outboundRoute =
            Need(object, "OutboundCallRoute", "Auto Attendant Outbound Call Route");
        break;
      case OutputObject::Obitalk:
        if (const XmlParameter* p = object.Find("InboundCallRoute"))
          out.plan.inboundRoutes.push_back({"pp", p->value});
        break;
      case OutputObject::SpeedDials:
        // A slot named again takes the later value, as the tester reads it.
        for (const XmlParameter& p : object.parameters) {
          const std::int64_t slot = ReadNumber(p.name);
          // The range is checked on the 64-bit value, before the cast to int below.
          if (slot >= 1 && slot <= 99) {
            auto same = std::find_if(out.plan.speedDials.begin(), out.plan.speedDials.end(),
                                     [&](const SpeedDial& d) { return d.slot == slot; });
            if (same != out.plan.speedDials.end()) {
              same->value = p.value;
            } else {
              out.plan.speedDials.push_back({static_cast<int>(slot), p.value});
            }
          } else if (std::string line = "a speed-dial slot 1 to 99 for \"" + Shortened(p.name) +
                                        "\" (" + object.name + ")";
                     slotsNamed < kSlotsNamed) {
            // Must come before Missing, which enters the line in the set; a line already there
            // does not use up another of the kSlotsNamed places. With 13 different lines, 10 are
            // written out and 3 are counted for Dialers to report.
            slotsNamed += named.contains(line) ? 0 : 1;
            Missing(std::move(line));
          } else if (!named.contains(line)) {
            ++unnamedSlots;
          }
        }
        break;
      case OutputObject::UserMap: {
        const XmlParameter* label = object.Find("Label");
        const XmlParameter* map = object.Find("DigitMap");
        // An empty label counts as none. An object with neither parameter is passed over without a
        // word.
        if (label && map && !label->value.empty()) {
          out.plan.digitMaps[label->value] = map->value;
        } else if (label || map) {
          Missing("User digit map label or map (" + object.name + ")");
        }
        break;
      }
    }
  }

  // SPn dials with the map of the profile its line is bound to; the line
  // names it by letter, A for profile 1. A file without the line takes the
  // profile of the same number, unless another line is bound to it.
  void ServiceProviders() {
    std::map<int, int> profileOf;  // service number -> profile number
    for (const auto& [n, line] : serviceLines) {
      const bool letter =
          line.profile.size() == 1 && line.profile[0] >= 'A' && line.profile[0] <= 'D';
      // "A" gives 1 and "D" gives 4; any other text falls back to the line's own number.
      profileOf[n] = letter ? line.profile[0] - 'A' + 1 : n;
    }
    for (const auto& entry : profiles) {
      const int profile = entry.first;
      const bool bound = std::any_of(profileOf.begin(), profileOf.end(),
                                     [&](const auto& other) { return other.second == profile; });
      if (!bound && !profileOf.contains(profile)) profileOf[profile] = profile;
    }
    for (const auto& [n, profile] : profileOf) {
      if (n < 1 || n > 4) continue;
      const std::string token = "sp" + std::to_string(n);
      // A service whose profile is not in the file gets no label here, so MissingMaps can report
      // the texts that name it.
      if (auto map = profiles.find(profile); map != profiles.end())
        out.plan.digitMaps[token] = map->second;
      if (auto line = serviceLines.find(n); line != serviceLines.end() && line->second.hasInbound) {
        out.plan.inboundRoutes.push_back({token, line->second.inbound});
      }
    }
  }

  // Runs once, after every object is added: it moves the ports and the auto attendant out of the
  // builder. The first two lines go directly to out.missing, as neither can arise twice.
  void Dialers() {
    if (unnamedSlots > 0) {
      out.missing.push_back("a speed-dial slot 1 to 99 for " + std::to_string(unnamedSlots) +
                            " more names (" + std::string(PatternOf(OutputObject::SpeedDials)) +
                            ")");
    }
    if (ports.empty()) {
      out.missing.push_back("a phone port (" + ObjectName(PatternOf(OutputObject::Port), 1) + ")");
    }
    // The map is ordered by number, so the lowest port comes first whatever the file's order, and
    // dialers.front() below is that port.
    for (auto& [n, port] : ports) out.plan.dialers.push_back(std::move(port));
    if (autoAttendant) {
      // The auto attendant places calls with PH1's primary line.
      if (!out.plan.dialers.empty())
        autoAttendant->primaryLine = out.plan.dialers.front().primaryLine;
      // Added last; before the ports, front() would be the auto attendant itself.
      out.plan.dialers.push_back(std::move(*autoAttendant));
    }
  }

  // Every map a text names, read as the tester reads the text, that no map
  // of the file answers. A text that does not read names none here; the
  // check names its fault.
  void MissingMaps() {
    enum class Kind { Map, Outbound, Inbound };
    struct Named {
      std::string object;
      // Points into out.plan, which must therefore stay unchanged until the loop over the texts is
      // done.
      const std::string* text;
      Kind kind;
    };
    std::vector<Named> texts;
    for (const auto& [label, text] : out.plan.digitMaps)
      texts.push_back({MapObjectName(label), &text, Kind::Map});
    for (const Dialer& dialer : out.plan.dialers) {
      texts.push_back({DialerMapName(dialer), &dialer.digitMap, Kind::Map});
      texts.push_back({DialerRouteName(dialer), &dialer.outboundRoute, Kind::Outbound});
    }
    for (const InboundRouteText& route : out.plan.inboundRoutes) {
      texts.push_back({InboundRouteName(route.trunk), &route.route, Kind::Inbound});
    }
    std::vector<std::string> lines;
    std::set<std::string> labels;
    // Each text is parsed by the grammar of its kind, and its rules are brought into one list, so
    // that the search for labels is the same for all three.
    for (const auto& [object, text, kind] : texts) {
      std::vector<Rule> rules;
      if (kind == Kind::Map) {
        Parsed<DigitMap> map = ParseDigitMap(*text);
        if (map.error) continue;
        rules = std::move(map.value.rules);
      } else if (kind == Kind::Outbound) {
        Parsed<std::vector<OutboundRule>> route = ParseOutboundRoute(*text);
        if (route.error) continue;
        for (OutboundRule& rule : route.value) {
          std::move(rule.callees.begin(), rule.callees.end(), std::back_inserter(rules));
        }
      } else {
        Parsed<std::vector<InboundRule>> route = ParseInboundRoute(*text);
        if (route.error) continue;
        for (InboundRule& rule : route.value) {
          // Both sides of a peering can name maps, callers as well as callees.
          for (Peering& peering : rule.peerings) {
            std::move(peering.callers.begin(), peering.callers.end(), std::back_inserter(rules));
            std::move(peering.callees.begin(), peering.callees.end(), std::back_inserter(rules));
          }
        }
      }
      for (const std::string& label : NamedLabels(rules)) {
        if (label.empty() || label == "pli" || ResolveLabel(out.plan, label, nullptr)) continue;
        // One line per label, for the first text that names it: digit maps come first, then
        // dialers, then inbound routes. The set holds the full label, so two long labels that
        // shorten alike are still told apart.
        if (!labels.insert(MapObjectName(label)).second) continue;
        lines.push_back(MapObjectName(Shortened(label)) + ", named by " + object + " (" +
                        WhereLabelLives(Shortened(label)) + ")");
      }
    }
    out.missing.insert(out.missing.end(), lines.begin(), lines.end());
  }
};

}  // namespace

// Reads the list, files each object it knows through Builder::Add and then completes the plan. The
// result may be partial; what was not found is told in missing, and error is set only when the XML
// itself cannot be read.
XmlPlan DialPlanFromXml(std::string_view bytes) {
  Builder builder;
  const ParameterList list = ReadParameterList(bytes);
  if (list.error) {
    builder.out.error = PlanError{"XML file", *list.error};
    // Leaves before any object is filed, so an unreadable file gives an empty plan and no missing
    // lines.
    return builder.out;
  }
  for (const XmlObject& object : list.objects) {
    for (const OutputObjectRow& known : kOutputObjects) {
      // The first row whose pattern fits decides; an object that fits none is ignored.
      if (int n = Match(known.xmlName, object.name); n >= 0) {
        builder.Add(object, known.object, n);
        break;
      }
    }
  }
  // The order matters: MissingMaps checks labels against the finished plan, so the sp maps and the
  // dialers must be in place, or it would report maps the file does hold and skip the dialers'
  // texts.
  builder.ServiceProviders();
  builder.Dialers();
  builder.MissingMaps();
  return builder.out;
}

}  // namespace routelark::dialplan
