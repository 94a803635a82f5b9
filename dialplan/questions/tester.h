// SPDX-License-Identifier: Apache-2.0
// The dial-plan tester: dial keys on a phone port (or in the auto
// attendant) and see how the digit map ends dialing and where the route
// sends the call; or offer an inbound call to a trunk and see what rings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/dialing.h"
#include "dialplan/engine/routes.h"
#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {

// A rule as a person finds it: the setting or object that holds it, its
// text, and for a rule of a referenced map the rules it was reached
// through, outermost first.
struct RuleName {
  std::string object;  // "PH1 Digit Map", "SP1 User Rules"
  std::string text;
  std::vector<std::string> through;
  // "SP1 User Rules: `<0:1408555>xxxx`, reached through (Mpli)", each
  // rule shortened past kQuoteLimit.
  std::string Text() const;
};

// A dialed slot that the adapter replaces by its stored speed dial.
struct SpeedDialUse {
  int slot = 0;
  std::string value;  // as stored: "PP(987654321)"
};

// What a model choice changed in one answer, in words: "Read otherwise,
// dialing would end after the 1st key with the rule [1-9], number 4."
struct ChoiceNote {
  ModelChoices choice = 0;
  std::string text;
};

struct OutboundTest {
  std::optional<PlanError> error;  // a text the test needed could not be read
  std::vector<DialStep> steps;
  DialOutcome dialed;
  RuleName rule;  // the digit-map rule that ended dialing, when one did
  std::optional<SpeedDialUse> speedDial;
  RouteOutcome route;  // filled when dialing produced a number
  // The rule of a referenced map through which the route's pattern
  // matched (and rewrote) the number; empty object when none.
  RuleName routeRule;
  // Why dialing failed, which keys were not dialed, that a slot dialed
  // holds no speed dial: one sentence each.
  std::vector<std::string> reasons;
  ModelChoices choices = 0;  // choices that changed this answer
  std::vector<ChoiceNote> choiceNotes;
};

// A dialer's map and route read once, for any number of tests.
struct PreparedDialer {
  std::optional<PlanError> error;
  std::shared_ptr<const CompiledMap> map;  // shared by the dialers that dial alike
  CompiledOutboundRoute route;
  std::vector<OutboundRule> routeRules;  // the route as read
  std::string primaryLine;
  std::string mapObject;    // "PH1 Digit Map"
  std::string routeObject;  // "PH1 Outbound Call Route"
  std::vector<TypedText> typedTexts;
  std::vector<SpeedDial> speedDials;
  std::vector<std::string> phonePorts;  // the plan's own: "PH1", "PH2"
};

// The caller a number that holds the caller's own ($1) is routed for.
inline constexpr std::string_view kSampleCaller = "14085550123";

// `dialer` names one of plan.dialers ("PH1", "Auto Attendant"). A dialer
// whose digit map and primary line equal those of `sameMap` takes its
// compiled map, and its compiled route rules written alike, instead of
// compiling the texts again. `parsed`, when given, holds the plan's maps
// read for the dialers prepared before (see CompileDigitMap).
PreparedDialer PrepareDialer(const DialPlan& plan, std::string_view dialer,
                             const PreparedDialer* sameMap = nullptr, ParsedMaps* parsed = nullptr);
OutboundTest TestOutbound(const PreparedDialer& dialer, std::string_view keys);
// The test once the keys are dialed on `dialer`'s map (or on an equal
// one): TestOutbound is DialKeys, then this. Dialers whose routes took
// over one another's rules may share a `memo` (see RouteMemo).
OutboundTest TestDialed(const PreparedDialer& dialer, Dialing dialing, RouteMemo* memo = nullptr);
OutboundTest TestOutbound(const DialPlan& plan, std::string_view dialer, std::string_view keys);

struct InboundTest {
  std::optional<PlanError> error;
  RouteOutcome route;
  RuleName routeRule;  // as for OutboundTest
  ModelChoices choices = 0;
};

// `trunk` is a route token ("sp1", "li", "pp" for OBiTALK).
InboundTest TestInbound(const DialPlan& plan, std::string_view trunk, std::string_view caller,
                        std::string_view called);

// A rewritten number as the tester shows it: "$1" reads "$1 (the caller)";
// one longer than kQuoteLimit is shortened.
std::string ShowNumber(std::string_view number);
// "1st", "2nd", "3rd", "4th", "11th", "22nd".
std::string Ordinal(std::size_t n);

}  // namespace routelark::dialplan
