// The dial-plan tester: dial keys on a phone port (or in the auto
// attendant) and see how the digit map ends dialing and where the route
// sends the call; or offer an inbound call to a trunk and see what rings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/dial_plan.h"
#include "dialplan/dialing.h"
#include "dialplan/routes.h"

namespace routelark::dialplan {

struct OutboundTest {
  std::optional<PlanError> error;      // a text the test needed could not be read
  std::vector<std::string> ruleTexts;  // the rules of the dialer's digit map
  std::vector<DialStep> steps;
  DialOutcome dialed;
  RouteOutcome route;                  // filled when dialing produced a number
  ModelChoices choices = 0;            // of the whole answer
};

// A dialer's map and route read once, for any number of tests.
struct PreparedDialer {
  std::optional<PlanError> error;
  CompiledMap map;
  CompiledOutboundRoute route;
  std::string primaryLine;
};

// `dialer` names one of plan.dialers ("PH1", "Auto Attendant"). A dialer
// whose digit map and primary line equal those of `sameMap` takes its
// compiled map instead of compiling the text again.
PreparedDialer PrepareDialer(const DialPlan& plan, std::string_view dialer,
                             const PreparedDialer* sameMap = nullptr);
OutboundTest TestOutbound(const PreparedDialer& dialer, std::string_view keys);
// The test once the keys are dialed on `dialer`'s map (or on an equal
// one): TestOutbound is DialKeys, then this.
OutboundTest TestDialed(const PreparedDialer& dialer, Dialing dialing);
OutboundTest TestOutbound(const DialPlan& plan, std::string_view dialer, std::string_view keys);

struct InboundTest {
  std::optional<PlanError> error;
  RouteOutcome route;
  ModelChoices choices = 0;
};

// `trunk` is a route token ("sp1", "li", "pp" for OBiTALK).
InboundTest TestInbound(const DialPlan& plan, std::string_view trunk, std::string_view caller,
                        std::string_view called);

// A rewritten number as the tester shows it: "$1" reads "$1 (the caller)".
std::string ShowNumber(std::string_view number);

}  // namespace routelark::dialplan
