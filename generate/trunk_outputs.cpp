#include "generate/trunk_outputs.h"

#include "generate/workspace.h"
#include "model/catalogue.h"

namespace routelark {

TrunkOutputNames OtherTrunkOutputNames(int trunk) {
  if (trunk == Trunk::LINE) {
    return {"VoiceService.1.X_FXO.1.", "Physical Interfaces -> LINE Port -> ", true};
  }
  const std::string_view number = TrunkNames[trunk].substr(TrunkNames[trunk].size() - 1);
  if (IsVoiceGateway(trunk)) {
    return {Concat("VoiceService.1.X_VoiceGateway.", number, "."),
            Concat("Voice Services -> Gateways and Trunk Groups -> Voice Gateway", number, " -> "),
            false};
  }
  return {Concat("VoiceService.1.X_BT.", number, "."),
          Concat("Voice Services -> OBiBlueTooth ", number, " -> "), true};
}

}  // namespace routelark
