// SPDX-License-Identifier: Apache-2.0
#include "generate/run.h"

#include "generate/inbound_route.h"
#include "generate/port_plan.h"
#include "generate/single_stage.h"
#include "generate/trunk_digit_map.h"

namespace routelark {

namespace {

// The trunks that take inbound calls: all but the voice gateways.
bool TakesInboundCalls(int trunk) { return !IsVoiceGateway(trunk); }

}  // namespace

GenerationWorkspace RunGeneration(const Configuration& config) {
  GenerationWorkspace ws;
  const int ports = PortCountOf(config.DeviceModel);
  for (int port = 0; port < ports; ++port) BuildPortPlan(config, ws, port);

  // A trunk is used once any port enables it; the first port flags are indexed by trunk. This loop
  // must finish before the next one, because AddAccessPieces reads Used for other trunks as well
  // as the one being built.
  for (int port = 0; port < ports; ++port) {
    for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
      if (IsSet(config.portFlag(port, trunk))) ws.TrunkPlans[trunk].Used = 1;
    }
  }
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    if (ws.TrunkPlans[trunk].Used != 1) continue;
    BuildTrunkDigitMap(config, ws, trunk);
    if (!TakesInboundCalls(trunk)) continue;
    AddTrustedCallersRoute(config, ws, trunk);
    AddSingleStageTrunkRules(config, ws, trunk);
    AddForkGroup(config, ws, trunk);
  }
  // Runs once, outside the trunk loop, so it takes effect even when no trunk is used.
  AddSingleStageP2PRules(config, ws);
  return ws;
}

GeneratedOutput GenerateOutputBytes(const Configuration& config, std::string_view kind,
                                    const Timestamp& when) {
  GenerationWorkspace ws = RunGeneration(config);
  std::string bytes = kind == "XML" ? WriteXml(config, ws, when) : WriteTextListing(config, ws);
  // The warnings are moved out only after the writer has finished with the workspace.
  return {std::move(bytes), std::move(ws.Warnings)};
}

}  // namespace routelark
