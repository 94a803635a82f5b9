// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/lint.h"

#include <map>
#include <memory>
#include <set>
#include <span>
#include <unordered_set>

#include "dialplan/checks/route_findings.h"
#include "dialplan/engine/dialing.h"
#include "dialplan/engine/rule_reach.h"
#include "dialplan/plans/from_generation.h"
#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

// A dialer's map as compiled once, with the rules its ways stand for.
struct DialerMap {
  const Dialer* dialer = nullptr;
  std::shared_ptr<const CompiledMap> map;  // shared by ports that dial alike
  // Per way: the map's rule and the referenced rule it enters (as in
  // WayReach), and a key naming the rule it stands for across dialers (a
  // referenced map's rule is the same rule on every port).
  std::vector<std::pair<int, int>> ways;
  std::vector<std::string> identities;
};

// The rule a way stands for: the map's rule, or the innermost referenced
// rule it enters (the same rule on every port).
NamedRule NameWay(const DialPlan& plan, const Dialer& dialer, const CompiledMap& map, int rule,
                  const std::vector<RulePlace>& through) {
  if (through.empty())
    return {DialerMapName(dialer), map.ruleTexts[static_cast<std::size_t>(rule)]};
  const RulePlace& inner = through.back();
  return {RuleHolderName(plan.typedTexts, inner.label, inner.position, inner.end), inner.text};
}

// The key naming that rule; `inner` is the innermost referenced rule, if any.
std::string Identity(const Dialer& dialer, int rule, const RulePlace* inner) {
  if (!inner) return dialer.name + "#" + std::to_string(rule);
  return inner->label + "@" + std::to_string(inner->position);
}

// Ports whose digit map and primary line are equal dial alike.
bool DialAlike(const Dialer& a, const Dialer& b) {
  return a.digitMap == b.digitMap && a.primaryLine == b.primaryLine;
}

// The dialer's map, compiled unless a port prepared before dials alike;
// `parsed` holds the referenced maps read for the ports before.
DialerMap Prepare(const DialPlan& plan, const Dialer& dialer, const std::vector<DialerMap>& before,
                  ParsedMaps& parsed) {
  DialerMap prepared;
  prepared.dialer = &dialer;
  for (const DialerMap& other : before) {
    if (DialAlike(*other.dialer, dialer)) prepared.map = other.map;
  }
  if (!prepared.map) {
    prepared.map = std::make_shared<const CompiledMap>(
        CompileDigitMap(dialer.digitMap, ResolverFor(plan, &dialer), false, &parsed));
  }
  return prepared;
}

// Keys the ways of the analysis by the rules they stand for.
void NameWays(DialerMap& prepared, const ReachAnalysis& reach) {
  for (const WayReach& way : reach.ways) {
    const Program& program = prepared.map->rules[static_cast<std::size_t>(way.rule)];
    const RulePlace* inner =
        way.place < 0 ? nullptr : &program.places[static_cast<std::size_t>(way.place)].place;
    prepared.ways.emplace_back(way.rule, way.place);
    prepared.identities.push_back(Identity(*prepared.dialer, way.rule, inner));
  }
}

std::string Quoted(const NamedRule& rule) {
  return rule.setting + ": `" + Shortened(rule.text) + "`";
}

// Whether any way of a map goes through a map of `label`.
bool Reaches(const CompiledMap& map, std::string_view label) {
  for (const Program& program : map.rules) {
    for (const Place& place : program.places) {
      if (place.place.label == label) return true;
    }
  }
  return false;
}

struct Linter {
  const DialPlan& plan;
  std::vector<DialerMap> maps;
  std::vector<LintFinding> findings;
  std::map<std::string, std::size_t> reported;  // kind and identity -> index in findings
  ParsedMaps parsed;                            // the plan's maps, read once for all ports
  // How dialing ends on a map for the keys dialed so far: rules on many
  // ports, or many rules, are often shown by the same keys.
  std::map<std::pair<const CompiledMap*, std::string>, DialOutcome> dialed;

  // Dials on `map` those of `wanted` not dialed there yet, at once: keys
  // that begin alike are dialed once as far as they agree.
  void DialAhead(const CompiledMap& map, const std::vector<std::string>& wanted) {
    std::vector<std::string> keys;
    for (const std::string& these : wanted) {
      if (!dialed.count({&map, these}) &&
          std::find(keys.begin(), keys.end(), these) == keys.end()) {
        keys.push_back(these);
      }
    }
    std::vector<Dialing> each = DialEach(map, keys, Reading{});
    for (std::size_t i = 0; i < keys.size(); ++i) {
      dialed.emplace(std::pair{&map, keys[i]}, std::move(each[i].outcome));
    }
  }

  const DialOutcome& Dial(const CompiledMap& map, const std::string& keys) {
    auto [at, added] = dialed.try_emplace({&map, keys});
    if (added) at->second = DialKeys(map, keys, Reading{}).outcome;
    return at->second;
  }

  // A rule is told once per kind, with the shortest example any port gives.
  static std::string ReportKey(FindingKind kind, const std::string& identity) {
    return std::to_string(static_cast<int>(kind)) + identity;
  }
  // Another port told the rule already with keys as short: a finding
  // with `keys` would not take its place, so it need not be dialed.
  bool ToldAsShort(FindingKind kind, const std::string& identity, const std::string& keys) const {
    auto told = reported.find(ReportKey(kind, identity));
    return told != reported.end() && findings[told->second].example.size() <= keys.size();
  }
  void Offer(const std::string& identity, LintFinding&& finding) {
    auto [at, added] = reported.try_emplace(ReportKey(finding.kind, identity), findings.size());
    if (added) {
      findings.push_back(std::move(finding));
    } else if (finding.example.size() < findings[at->second].example.size()) {
      findings[at->second] = std::move(finding);
    }
  }

  // The rule way `way` of `on` stands for.
  NamedRule NameOf(const DialerMap& on, std::size_t way) const {
    const auto [rule, place] = on.ways[way];
    return NameWay(plan, *on.dialer, *on.map, rule,
                   PlacesTo(on.map->rules[static_cast<std::size_t>(rule)], place));
  }

  LintFinding Finding(FindingKind kind, const DialerMap& on, std::size_t way, std::string example) {
    LintFinding finding;
    finding.kind = kind;
    finding.dialer = on.dialer->name;
    finding.rule = NameOf(on, way);
    finding.example = std::move(example);
    return finding;
  }

  void WinnerOf(LintFinding& finding, const DialerMap& on, int way) {
    if (way < 0) return;
    finding.hasWinner = true;
    finding.winner = NameOf(on, static_cast<std::size_t>(way));
  }
  void WinnerOf(LintFinding& finding, const DialerMap& on, const DialOutcome& outcome) {
    if (outcome.rule < 0 || outcome.end == DialEnd::Failed) return;
    finding.hasWinner = true;
    finding.winner = NameWay(plan, *on.dialer, *on.map, outcome.rule, outcome.through);
  }
  std::string IdentityOf(const DialerMap& on, const DialOutcome& outcome) {
    if (outcome.rule < 0 || outcome.end == DialEnd::Failed) return "";
    return Identity(*on.dialer, outcome.rule,
                    outcome.through.empty() ? nullptr : &outcome.through.back());
  }

  // Ways never selected on any dialer where they stand, told once per rule.
  void NeverWins(const std::vector<ReachAnalysis>& reach) {
    std::unordered_set<std::string> selected, unproved;
    for (std::size_t d = 0; d < maps.size(); ++d) {
      for (std::size_t way = 0; way < maps[d].identities.size(); ++way) {
        const std::string& identity = maps[d].identities[way];
        if (!reach[d].analysed) unproved.insert(identity);
        if (reach[d].analysed && reach[d].ways[way].selected) selected.insert(identity);
      }
    }
    for (std::size_t d = 0; d < maps.size(); ++d) {
      if (!reach[d].analysed) continue;
      const DialerMap& on = maps[d];
      // The ways never selected, with the keys that show each; those that
      // other ports told already need no dialing.
      std::vector<std::pair<std::size_t, std::string>> unselected;
      std::vector<std::string> wanted;
      for (std::size_t way = 0; way < on.identities.size(); ++way) {
        const std::string& identity = on.identities[way];
        if (selected.count(identity) || unproved.count(identity)) continue;
        const WayReach& fate = reach[d].ways[way];
        std::string keys;
        if (fate.lost.found) {
          keys = fate.lost.keys;
        } else if (std::optional<std::string> match = ShortestMatch(
                       on.map->rules[static_cast<std::size_t>(fate.rule)], fate.place)) {
          keys = *match;
        } else {
          continue;  // it matches no number at all: nothing to show
        }
        if (ToldAsShort(FindingKind::NeverWins, identity, keys)) continue;
        wanted.push_back(keys);
        unselected.emplace_back(way, std::move(keys));
      }
      DialAhead(*on.map, wanted);
      for (const auto& [way, keys] : unselected) {
        const std::string& identity = on.identities[way];
        if (ToldAsShort(FindingKind::NeverWins, identity, keys)) continue;
        const DialOutcome& outcome = Dial(*on.map, keys);
        if (IdentityOf(on, outcome) == identity) continue;
        LintFinding finding = Finding(FindingKind::NeverWins, on, way, keys);
        WinnerOf(finding, on, outcome);
        finding.everyLength = reach[d].everyLength;
        Offer(identity, std::move(finding));
      }
    }
  }

  void DoesNotBar(const DialerMap& on, const ReachAnalysis& reach) {
    for (std::size_t way = 0; way < reach.ways.size(); ++way) {
      const ReachExample& example = reach.ways[way].unbarred;
      if (!example.found || !reach.ways[way].selected) continue;
      if (ToldAsShort(FindingKind::DoesNotBar, on.identities[way], example.keys)) continue;
      const DialOutcome& outcome = Dial(*on.map, example.keys);
      if (outcome.end != DialEnd::Dialed ||
          WayOfOutcome(*on.map, reach, outcome) != example.winner) {
        continue;
      }
      LintFinding finding = Finding(FindingKind::DoesNotBar, on, way, example.keys);
      WinnerOf(finding, on, outcome);
      Offer(on.identities[way], std::move(finding));
    }
  }

  void Waits(const DialerMap& on, const ReachAnalysis& reach) {
    for (std::size_t way = 0; way < reach.ways.size(); ++way) {
      const WayReach& fate = reach.ways[way];
      if (!fate.waited.found) continue;
      if (ToldAsShort(FindingKind::Waits, on.identities[way], fate.waited.keys)) continue;
      // Dialing open after the last key, and how it ends when the timer
      // runs out then.
      Dialing open = StartDialing(*on.map);
      for (char key : fate.waited.keys) PressKey(*on.map, open, key);
      Dialing dialing = open;
      LetTimerRunOut(*on.map, dialing);
      const DialOutcome& outcome = dialing.outcome;
      if (outcome.cause != DialCause::Timer ||
          WayOfOutcome(*on.map, reach, outcome) != static_cast<int>(way) ||
          outcome.timerSeconds != fate.waitSeconds || dialing.steps.empty()) {
        continue;
      }
      // The auto attendant's own menu keys are fixed; only rules from the
      // settings are told there.
      const bool fixedMenu = on.dialer->name == kAutoAttendantDialer &&
                             NameOf(on, way).setting == DialerMapName(*on.dialer);
      if (fixedMenu) continue;
      LintFinding finding = Finding(FindingKind::Waits, on, way, fate.waited.keys);
      finding.waitSeconds = outcome.timerSeconds;
      // A rule that keeps dialing open after the last key.
      const WayThreads& live = open.threads;
      for (std::size_t k = 0; k < live.classes.size(); ++k) {
        const int rule = live.classes[k].rule;
        const Program& program = on.map->rules[static_cast<std::size_t>(rule)];
        const std::span<const Thread> threads = live.ThreadsOf(k);
        if (threads.empty() || !CanTakeMore(program, threads)) continue;
        if (rule == fate.rule && threads.front().place == fate.place) continue;
        DialOutcome other;
        other.rule = rule;
        other.end = DialEnd::Dialed;
        other.through = PlacesTo(program, threads.front().place);
        WinnerOf(finding, on, other);
        break;
      }
      Offer(on.identities[way], std::move(finding));
    }
  }

  // User rules typed into a labelled map that no dialer's map reaches.
  void Unreached() {
    std::set<std::string> told;
    for (const TypedText& typed : plan.typedTexts) {
      if (!typed.setting.ends_with("User Rules") || !told.insert(typed.setting).second) continue;
      bool reached = false;
      for (const DialerMap& on : maps) reached = reached || Reaches(*on.map, typed.label);
      if (reached) continue;
      findings.push_back(
          {FindingKind::TrunkNotReached, "", {typed.setting, ""}, "", false, {}, 0, false, ""});
    }
  }

  void Run() {
    for (const Dialer& dialer : plan.dialers) maps.push_back(Prepare(plan, dialer, maps, parsed));
    std::vector<ReachAnalysis> reach;
    ReachTables tables;  // rules that end alike, on any port, are stepped once
    for (const DialerMap& on : maps) {
      if (on.map->error) {
        reach.emplace_back();  // a map that does not read is the syntax check's finding
        continue;
      }
      // Ports that dial alike (the same map and primary line, or maps
      // apart from their second dial tones) are analysed once.
      std::size_t alike = 0;
      while (alike < reach.size() &&
             (!DialAlike(*maps[alike].dialer, *on.dialer) || maps[alike].map->error) &&
             !ReachAlike(*maps[alike].map, *on.map)) {
        ++alike;
      }
      ReachAnalysis analysis = alike < reach.size() ? reach[alike] : AnalyseReach(*on.map, tables);
      reach.push_back(std::move(analysis));
      NameWays(maps[reach.size() - 1], reach.back());
      if (!reach.back().analysed) {
        findings.push_back({FindingKind::NotAnalysed,
                            on.dialer->name,
                            {DialerMapName(*on.dialer), ""},
                            "",
                            false,
                            {},
                            0,
                            false,
                            ""});
      }
    }
    NeverWins(reach);
    for (std::size_t d = 0; d < maps.size(); ++d) {
      if (reach[d].analysed) DoesNotBar(maps[d], reach[d]);
    }
    for (std::size_t d = 0; d < maps.size(); ++d) {
      if (reach[d].analysed) Waits(maps[d], reach[d]);
    }
    RouteAnalyses routes{{}, {}, &parsed};
    for (std::size_t d = 0; d < maps.size(); ++d) {
      for (LintFinding& finding :
           RouteFindings(plan, *maps[d].dialer, *maps[d].map, reach[d], routes))
        findings.push_back(std::move(finding));
    }
    Unreached();
  }
};

}  // namespace

std::vector<LintFinding> LintDialPlan(const DialPlan& plan) {
  Linter linter{plan, {}, {}, {}, {}, {}};
  linter.Run();
  return std::move(linter.findings);
}

std::string_view FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::NeverWins:
      return "never wins";
    case FindingKind::DoesNotBar:
      return "does not bar";
    case FindingKind::Waits:
      return "waits";
    case FindingKind::TrunkNotReached:
      return "trunk not reached";
    case FindingKind::NotAnalysed:
      return "not analysed";
    case FindingKind::RouteNotReached:
      return "route not reached";
  }
  return "";
}

std::string LintFinding::Text() const {
  const std::string on = dialer.empty() ? "" : " on " + dialer;
  const std::string number = Shortened(example);
  switch (kind) {
    case FindingKind::NeverWins:
      return Quoted(rule) + " never wins" + on + " (" +
             (everyLength ? "no number" : "no number of up to 32 keys") +
             " selects it): " + number +
             (hasWinner ? " goes to " + Quoted(winner) : " fails to dial") + ".";
    case FindingKind::DoesNotBar:
      return Quoted(rule) + " does not bar " + number + on + ": " + Quoted(winner) +
             " places the call.";
    case FindingKind::Waits:
      return Quoted(rule) + ": " + number + on + " waits " + std::to_string(waitSeconds) +
             " s for more keys" +
             (hasWinner ? ", since " + Quoted(winner) + " could take them" : "") + ".";
    case FindingKind::TrunkNotReached:
      return rule.setting + ": no phone port offers " +
             rule.setting.substr(0, rule.setting.size() - std::string_view(" User Rules").size()) +
             ", so these rules are never dialed.";
    case FindingKind::NotAnalysed:
      return rule.setting + " was not analysed: it has more ways to dial than the check follows.";
    case FindingKind::RouteNotReached: {
      const std::string text = Quoted(rule) + " is never reached" + on + ": no number that " +
                               dialer + " Digit Map ends dialing with selects it";
      if (!hasWinner) return text + ".";
      const std::string routed = Shortened(this->number);
      return text + "; " + (routed == number ? number : number + " becomes " + routed + ", which") +
             " goes first to " + Quoted(winner) + ".";
    }
  }
  return "";
}

}  // namespace routelark::dialplan
