/*
 * Copies the generated texts of one configuration into the plan that ResolveLabel searches: trunks
 * and user maps become labelled maps, ports and the auto attendant become dialers. No typed
 * stretches are recorded, so RuleHolderName names a rule by its map alone.
 */
#include "dialplan/from_generation.h"

#include "generate/port_plan.h"

namespace routelark::dialplan {

DialPlan DialPlanFromGeneration(const Configuration& config, const GenerationWorkspace& ws) {
  DialPlan plan;
  for (int t = 0; t < kTrunkCount; ++t) {
    const TrunkPlan& trunk = ws.TrunkPlans[t];
    // An unused trunk leaves its token out of digitMaps, so a reference to it resolves only if a
    // fixed map has that label.
    if (trunk.Used != 1) continue;
    std::string token = RouteToken(TrunkNames[t]);
    plan.digitMaps[token] = trunk.DigitMap;
    if (!IsVoiceGateway(t)) plan.inboundRoutes.push_back({token, trunk.InboundCallRoute});
  }
  const std::pair<const char*, const std::string*> userMaps[] = {
      {"toc", &ws.TocDigitMap}, {"tsc", &ws.TscDigitMap}, {"p2p", &ws.P2pDigitMap}};
  for (const auto& [label, text] : userMaps) {
    if (!text->empty()) plan.digitMaps[label] = *text;
  }
  // The ports must be added before the auto attendant, which copies its primary line from the
  // first dialer.
  for (int p = 0; p < PortCountOf(config.DeviceModel); ++p) {
    const PortPlan& port = ws.PortPlans[p];
    plan.dialers.push_back({std::string(PortNames[p]), port.DigitMap, port.OutboundCallRoute,
                            RouteToken(config.portString(p, PortString::PrimaryLine))});
  }
  // The auto attendant places calls with PH1's primary line.
  plan.dialers.push_back({std::string(kAutoAttendantDialer), ws.AutoAttendantDigitMap,
                          ws.AutoAttendantOutboundCallRoute, plan.dialers.front().primaryLine});
  for (const std::string& entry : ws.SpeedDials) {
    SlotEntry slot = SplitSlotEntry(entry);
    plan.speedDials.push_back({std::string(slot.slot), "PP(" + std::string(slot.number) + ")"});
  }
  if (!ws.P2PInboundCallRoute.empty()) plan.inboundRoutes.push_back({"pp", ws.P2PInboundCallRoute});
  return plan;
}

}  // namespace routelark::dialplan
