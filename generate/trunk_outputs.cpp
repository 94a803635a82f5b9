#include "generate/trunk_outputs.h"

#include "model/catalogue.h"

namespace routelark {

TrunkOutput OtherTrunkOutput(int trunk, const TrunkPlan& plan) {
  const NamedValues withRoute = {{"DigitMap", plan.DigitMap},
                                 {"InboundCallRoute", plan.InboundCallRoute}};
  if (trunk == Trunk::LINE) {
    return {"VoiceService.1.X_FXO.1.", "Physical Interfaces -> LINE Port -> ", withRoute};
  }
  const std::string_view number = TrunkNames[trunk].substr(TrunkNames[trunk].size() - 1);
  if (IsVoiceGateway(trunk)) {
    return {Concat("VoiceService.1.X_VoiceGateway.", number, "."),
            Concat("Voice Services -> Gateways and Trunk Groups -> Voice Gateway", number, " -> "),
            {{"DigitMap", plan.DigitMap}}};
  }
  return {Concat("VoiceService.1.X_BT.", number, "."),
          Concat("Voice Services -> OBiBlueTooth ", number, " -> "), withRoute};
}

}  // namespace routelark
