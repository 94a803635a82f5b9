/*
 * Describes where the digit map and inbound route of a trunk outside SP1..SP4 are written. Both
 * values are always filled in, and the count decides whether the route is shown. The values are
 * views into the plan, which must outlive the result.
 */
#include "generate/trunk_outputs.h"

#include "model/catalogue.h"

namespace routelark {

TrunkOutput OtherTrunkOutput(int trunk, const TrunkPlan& plan) {
  const std::array<NamedValue, 2> values = {
      {{"DigitMap", plan.DigitMap}, {"InboundCallRoute", plan.InboundCallRoute}}};
  if (trunk == Trunk::LINE) {
    return {{"VoiceService.1.X_FXO.1.", {}, {}},
            {"Physical Interfaces -> LINE Port -> ", {}, {}},
            values,
            2};
  }
  // The last character of the trunk's name serves as its number, so "BT2" gives "2".
  const std::string_view number = TrunkNames[trunk].substr(TrunkNames[trunk].size() - 1);
  if (IsVoiceGateway(trunk)) {
    return {{"VoiceService.1.X_VoiceGateway.", number, "."},
            {"Voice Services -> Gateways and Trunk Groups -> Voice Gateway", number, " -> "},
            values,
            1};
  }
  return {{"VoiceService.1.X_BT.", number, "."},
          {"Voice Services -> OBiBlueTooth ", number, " -> "},
          values,
          2};
}

}  // namespace routelark
