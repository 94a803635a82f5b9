// SPDX-License-Identifier: Apache-2.0
#include "dialplan/questions/tester.h"

#include <algorithm>
#include <cctype>

#include "dialplan/checks/setting_errors.h"
#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

// Named by the setting to fix where one decides the faulty stretch.
PlanError Placed(const DialPlan& plan, const CompileError& error, const std::string& topObject) {
  // An empty label puts the error in the top text itself; otherwise the label names the referenced
  // map that holds it.
  return PlaceError(plan,
                    {error.label.empty() ? topObject : MapObjectName(error.label), error.error});
}

// The innermost referenced rule of a way, reached through the rule as
// written at the top and the referenced rules between.
RuleName NameOf(const std::vector<RulePlace>& through, const std::string& top,
                const std::vector<TypedText>& typed) {
  // With top T and a way through A, then B, the object and text come from B and the name's own
  // through becomes T, A. An empty way returns an empty object, which callers take to mean that
  // the rule stands in the top text.
  RuleName name;
  if (through.empty()) return name;
  const RulePlace& inner = through.back();
  name.object = RuleHolderName(typed, inner.label, inner.position, inner.end);
  name.text = inner.text;
  name.through.push_back(top);
  for (std::size_t i = 0; i + 1 < through.size(); ++i) name.through.push_back(through[i].text);
  return name;
}

// A dialed number that names a speed-dial slot: one or two digits, 1 to 99.
std::optional<int> SlotOf(std::string_view number) {
  // "7" and "99" name slots; "0", "07" and "123" do not. The limit of two digits also keeps
  // std::stoi in range.
  if (number.empty() || number.size() > 2 || number[0] == '0') return std::nullopt;
  for (char c : number) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::stoi(std::string(number));
}

// A stored value "PP(987654321)" names the terminal and the number it
// receives; any other value is a number for the call route.
std::optional<Terminal> StoredTarget(std::string_view value) {
  std::size_t open = value.find('(');
  if (open == std::string_view::npos || value.empty() || value.back() != ')') return std::nullopt;
  std::string token(value.substr(0, open));
  for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!IsKnownTerminal(token)) return std::nullopt;
  // The value ends in ")", which must lie after the "(", so the length cannot wrap below zero:
  // "PP(987654321)" has 13 characters, open is 2, and 9 are taken.
  return Terminal{0, token, true, std::string(value.substr(open + 1, value.size() - open - 2))};
}

void AddDialReasons(OutboundTest& test) {
  const DialOutcome& out = test.dialed;
  if (out.end == DialEnd::Failed) {
    switch (out.cause) {
      case DialCause::Key: {
        std::size_t n = out.keysUsed;
        // The key that failed is read from the last step; the guard avoids back() on an empty
        // list.
        char key = n > 0 && !test.steps.empty() ? test.steps.back().key : '\0';
        test.reasons.push_back("No rule can take key " + std::to_string(n) + ", \"" +
                               std::string(1, key) + "\".");
        break;
      }
      case DialCause::Timer:
        test.reasons.push_back("The " + std::to_string(out.timerSeconds) +
                               " s timer ran out with no complete match.");
        break;
      case DialCause::HashKey:
        test.reasons.push_back("\"#\" ended dialing with no complete match.");
        break;
      case DialCause::None:
        break;
    }
  }
  // Checked whatever way dialing ended, so a call that went through can carry this sentence too.
  if (!out.unusedKeys.empty()) {
    test.reasons.push_back(out.unusedKeys + " after the " + Ordinal(out.keysUsed) +
                           " key is not dialed.");
  }
}

// "Read otherwise, dialing would end after the 1st key with the rule [1-9], number 4."
std::string OtherText(const PreparedDialer& dialer, const OtherReading& other) {
  std::string text = "Read otherwise, dialing would ";
  std::string after = " after the " + Ordinal(other.keysUsed) + " key";
  // A negative rule means that no rule ended this reading; it must return before rule serves as an
  // index.
  if (other.rule < 0) return text + "fail" + after + ".";
  const std::string& top = dialer.map->ruleTexts[static_cast<std::size_t>(other.rule)];
  RuleName name = NameOf(other.through, top, dialer.typedTexts);
  // An empty object means the rule stands in the digit map itself, so its text is shown without a
  // holder.
  text += (other.end == DialEnd::Barred ? "be barred" : "end") + after + " with the rule " +
          (name.object.empty() ? Shortened(top) : name.Text());
  if (other.end == DialEnd::Dialed) text += ", number " + ShowNumber(other.number);
  return text + ".";
}

// The plan's phone ports: "PH1", "PH2".
std::vector<std::string> PhonePorts(const DialPlan& plan) {
  std::vector<std::string> ports;
  for (const Dialer& d : plan.dialers) {
    // The prefix test leaves out dialers such as "Auto Attendant".
    if (d.name.starts_with("PH")) ports.push_back(d.name);
  }
  return ports;
}

// Marks the terminals that name a phone port the plan lacks: the call
// rings nothing there.
void MarkAbsentPorts(RouteOutcome& route, const std::vector<std::string>& ports) {
  for (RoutedTerminal& t : route.terminals) {
    // Route tokens are lower case and dialer names upper case, hence the mapping. Other terminals
    // keep the flag that routing gave them.
    if (t.target != "ph1" && t.target != "ph2") continue;
    const std::string port = t.target == "ph1" ? "PH1" : "PH2";
    t.absent = std::find(ports.begin(), ports.end(), port) == ports.end();
  }
}

// The number with the caller's own ($1) written as kSampleCaller.
std::string ForSampleCaller(std::string number) {
  // The search resumes after the inserted number, so replaced text is not scanned again: "1$1"
  // becomes "114085550123".
  for (std::size_t at = number.find("$1"); at != std::string::npos;
       at = number.find("$1", at + kSampleCaller.size())) {
    number.replace(at, 2, kSampleCaller);
  }
  return number;
}

// The route, or the speed dial that takes the number's place.
void Route(const PreparedDialer& dialer, OutboundTest& test, RouteMemo* memo) {
  // The caller's number is filled in first, because both the slot lookup and the route work on the
  // final digits. A stored slot then wins over routing the short number itself.
  std::string number = test.dialed.number;
  if (number.find("$1") != std::string::npos) {
    number = ForSampleCaller(std::move(number));
    test.reasons.push_back("$1 is the caller's own number; for a caller " +
                           std::string(kSampleCaller) + " the call goes as shown.");
  }
  std::optional<int> slot = SlotOf(number);
  const SpeedDial* stored = nullptr;
  for (const SpeedDial& entry : dialer.speedDials) {
    // There is no early exit, so of two entries for the same slot the later one is used.
    if (slot && entry.slot == *slot) stored = &entry;
  }
  if (!stored) {
    test.route = RouteOutbound(dialer.route, number, dialer.primaryLine, memo);
    // A short number may simply be one the route accepts. The sentence is therefore held back when
    // the plan has no speed dials and the route matched.
    if (slot && (!dialer.speedDials.empty() || !test.route.matched)) {
      test.reasons.push_back("No speed dial is stored in slot " + number + ".");
    }
    MarkAbsentPorts(test.route, dialer.phonePorts);
    return;
  }
  test.speedDial = SpeedDialUse{stored->slot, stored->value};
  test.choices |= Choice::SpeedDialSlot;
  if (std::optional<Terminal> target = StoredTarget(stored->value)) {
    // A stored terminal bypasses the call route, so the outcome is filled in by hand; matched must
    // be set, or it would look like a call that no rule took.
    RouteOutcome& route = test.route;
    route.matched = true;
    route.number = target->number;
    route.terminals.push_back(
        {target->token, target->token, DisplayName(target->token), target->number});
    return;
  }
  // A stored plain number goes through the call route in place of the slot digits.
  test.route = RouteOutbound(dialer.route, stored->value, dialer.primaryLine, memo);
  MarkAbsentPorts(test.route, dialer.phonePorts);
}

}  // namespace

// The member is written this->text because the local string hides it. With two rules in through,
// the ending reads ", reached through A and B".
std::string RuleName::Text() const {
  std::string text = object + ": `" + Shortened(this->text) + "`";
  for (std::size_t i = 0; i < through.size(); ++i) {
    text += (i == 0 ? ", reached through " : " and ") + Shortened(through[i]);
  }
  return text;
}

PreparedDialer PrepareDialer(const DialPlan& plan, std::string_view dialerName,
                             const PreparedDialer* sameMap, ParsedMaps* parsed) {
  PreparedDialer prepared;
  const Dialer* dialer = FindDialer(plan, dialerName);
  if (!dialer) {
    prepared.error = PlanError{std::string(dialerName), SyntaxError{0, "no such phone port"}};
    return prepared;
  }
  LabelResolver resolve = ResolverFor(plan, dialer);
  ParsedMaps own;
  // Without a shared cache a local one is used, so maps read for the digit map can still serve the
  // route compiled after it.
  ParsedMaps& maps = parsed ? *parsed : own;
  // Nothing here compares the two dialers: the caller must pass a sameMap with an equal digit map
  // and primary line, or tests would dial on the wrong map.
  prepared.map = sameMap ? sameMap->map
                         : std::make_shared<const CompiledMap>(
                               CompileDigitMap(dialer->digitMap, resolve, false, &maps));
  prepared.route = CompileOutboundRoute(dialer->outboundRoute, resolve, &maps,
                                        sameMap ? &sameMap->route : nullptr, &prepared.routeRules);
  prepared.primaryLine = dialer->primaryLine;
  prepared.mapObject = DialerMapName(*dialer);
  prepared.routeObject = DialerRouteName(*dialer);
  // Copied because the tests receive the PreparedDialer without the plan.
  prepared.typedTexts = plan.typedTexts;
  prepared.speedDials = plan.speedDials;
  prepared.phonePorts = PhonePorts(plan);
  // One error is kept, and the digit map's comes before the route's.
  if (prepared.map->error) {
    prepared.error = Placed(plan, *prepared.map->error, prepared.mapObject);
  } else if (prepared.route.error) {
    prepared.error = Placed(plan, *prepared.route.error, prepared.routeObject);
  }
  // Every test on the dialer copies its error: a reason quoting a label of
  // megabytes is kept as answers show it.
  if (prepared.error) prepared.error->error.reason = Shortened(prepared.error->error.reason);
  return prepared;
}

OutboundTest TestOutbound(const PreparedDialer& dialer, std::string_view keys) {
  // This must come before the map is dereferenced: for an unknown dialer name PrepareDialer
  // returns with map still null.
  if (dialer.error) {
    OutboundTest test;
    test.error = dialer.error;
    return test;
  }
  return TestDialed(dialer, DialKeys(*dialer.map, keys));
}

OutboundTest TestDialed(const PreparedDialer& dialer, Dialing dialing, RouteMemo* memo) {
  OutboundTest test;
  // Repeated here because callers that dial the keys themselves do not pass through TestOutbound.
  test.error = dialer.error;
  if (test.error) return test;
  test.steps = std::move(dialing.steps);
  test.dialed = dialing.outcome;
  test.choices = test.dialed.choices;
  // Tones are read as tones only where the steps show one.
  for (const DialStep& step : test.steps) {
    if (!step.tone.empty()) test.choices |= Choice::SecondDialTone;
  }
  // A negative rule means that no rule ended dialing, and test.rule stays empty.
  if (test.dialed.rule >= 0) {
    test.rule = NameOf(test.dialed.through, test.dialed.ruleText, dialer.typedTexts);
    // NameOf found no referenced map, so the rule is named by the dialer's own digit map.
    if (test.rule.object.empty()) test.rule = RuleName{dialer.mapObject, test.dialed.ruleText, {}};
  }
  // Runs before Route, so reasons about dialing come ahead of those about the caller's number or
  // speed dials.
  AddDialReasons(test);
  for (const OtherReading& other : test.dialed.otherReadings) {
    test.choiceNotes.push_back({other.choice, OtherText(dialer, other)});
  }
  // Barred and failed dialing produce no number to route, so route and routeRule keep their
  // defaults.
  if (test.dialed.end == DialEnd::Dialed) {
    Route(dialer, test, memo);
    // Here an empty object is left as it is: it tells the reader that the pattern matched without
    // a referenced map.
    test.routeRule = NameOf(test.route.through, test.route.pattern, dialer.typedTexts);
    // Added with |= because the choices already hold those from dialing and perhaps SpeedDialSlot
    // from Route.
    test.choices |= test.route.choices;
  }
  return test;
}

// Compiles the dialer's texts on each call; for many tests on one dialer, prepare it once and use
// the overload above.
OutboundTest TestOutbound(const DialPlan& plan, std::string_view dialer, std::string_view keys) {
  return TestOutbound(PrepareDialer(plan, dialer), keys);
}

InboundTest TestInbound(const DialPlan& plan, std::string_view trunk, std::string_view caller,
                        std::string_view called) {
  InboundTest test;
  const InboundRouteText* text = FindInboundRoute(plan, trunk);
  if (!text) {
    test.error = PlanError{InboundRouteName(trunk), SyntaxError{0, "no inbound route"}};
    return test;
  }
  // An inbound route belongs to a trunk, so labels are resolved with no dialer given.
  CompiledInboundRoute route = CompileInboundRoute(text->route, ResolverFor(plan, nullptr));
  if (route.error) {
    test.error = Placed(plan, *route.error, InboundRouteName(trunk));
    return test;
  }
  test.route = RouteInbound(route, caller, called);
  // As with outbound calls, a route may name a phone port that the plan does not have.
  MarkAbsentPorts(test.route, PhonePorts(plan));
  test.routeRule = NameOf(test.route.through, test.route.pattern, plan.typedTexts);
  test.choices = test.route.choices;
  return test;
}

std::string ShowNumber(std::string_view number) {
  // Tested before "$1" is expanded, so a long number is shortened with its "$1" left as written.
  if (number.size() > kQuoteLimit) return Shortened(number);
  std::string shown;
  for (std::size_t i = 0; i < number.size(); ++i) {
    // "1$1" reads "1$1 (the caller)". At the last character compare sees one character, so a lone
    // "$" is copied as it is.
    if (number.compare(i, 2, "$1") == 0) {
      shown += "$1 (the caller)";
      ++i;
    } else {
      shown += number[i];
    }
  }
  return shown;
}

std::string Ordinal(std::size_t n) {
  const char* suffix = "th";
  // 11, 12 and 13 keep "th", and so do 111 to 113, because the test uses the last two digits; 21
  // gives "21st".
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

}  // namespace routelark::dialplan
