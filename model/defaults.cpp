// SPDX-License-Identifier: Apache-2.0
#include "model/defaults.h"

namespace routelark {
namespace {

// Flags and strings are emptied first, so no earlier value survives and only the settings that
// differ from 0 or the empty text need a line.
void ApplyPortDefaults(int model, PortSettings& port) {
  using namespace PortFlag;
  const bool obi110 = model == Model::OBi110;
  const bool fourService = FourServiceModel(model);
  port.flags = {};
  port.flags[SP1Enable] = 1;
  port.flags[SP2Enable] = 1;
  // The bool becomes the flag value 1 or 0.
  port.flags[SP3Enable] = fourService;
  port.flags[SP4Enable] = fourService;
  // Only the OBi110 starts with LINE ticked, although ModelHasTrunk offers that trunk on every
  // model but the OBi100.
  port.flags[LINEEnable] = obi110;
  port.flags[NineOneOneEnable] = obi110;
  port.flags[AutoAttendantEnable] = 1;
  port.flags[ConfigurationEnable] = 1;
  port.flags[AdHocGatewayEnable] = 1;
  port.flags[SpeedDialEnable] = 1;
  port.strings = {};
  port.strings[PortString::PrimaryLine] = obi110 ? "LINE" : "SP1";
  port.strings[PortString::SecondDialTone] = "di2";
  port.strings[PortString::NineOneOneTrunk] = obi110 ? "LINE" : "";
}

void ApplyTrunkDefaults(int model, bool isLine, TrunkSettings& trunk) {
  using namespace TrunkFlag;
  trunk.flags = {};
  trunk.flags[ServiceCodesEnable] = isLine;
  trunk.flags[DirectAccessEnable] = isLine;
  trunk.flags[ElevenDigitDialingEnable] = 1;
  trunk.flags[TenDigitDialingEnable] = 1;
  // Ten-digit dialing with an added 1 implies eleven-digit dialing in ApplyDialingRuleFlags; that
  // flag is already 1 here, so the rule changes nothing in these defaults.
  trunk.flags[TenDigitAddOneEnable] = !isLine;
  trunk.flags[SevenDigitDialingEnable] = isLine;
  trunk.flags[InternationalDialingEnable] = 1;
  trunk.flags[ForkCallsToPH1Enable] = 1;
  trunk.flags[ForkCallsToPH2Enable] = TwoPortModel(model);
  trunk.strings = {};
}

}  // namespace

void ApplyDefaults(Configuration& config, PageSelections& pages) {
  // Both ports and all trunks are filled, even those the model lacks. The model is read and must
  // be set beforehand.
  for (PortSettings& port : config.ports) ApplyPortDefaults(config.DeviceModel, port);
  for (int t = 0; t < kTrunkCount; ++t) {
    ApplyTrunkDefaults(config.DeviceModel, TrunkNames[t] == "LINE", config.trunks[t]);
  }
  config.singleStage = SingleStageDialing{0, "OBiTALK", "", ""};
  pages = PageSelections{};
}

Configuration DefaultConfiguration(int deviceModel) {
  Configuration config;
  config.DeviceModel = deviceModel;
  // ApplyDefaults needs page selections to reset; these are dropped on return.
  PageSelections pages;
  ApplyDefaults(config, pages);
  return config;
}

}  // namespace routelark
