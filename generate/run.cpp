#include "generate/run.h"

#include <algorithm>

#include "generate/inbound_route.h"
#include "generate/port_plan.h"
#include "generate/single_stage.h"
#include "generate/trunk_digit_map.h"

namespace routelark {

namespace {

// The trunks that take inbound calls: all but the voice gateways.
bool TakesInboundCalls(int trunk) { return !IsVoiceGateway(trunk); }

// Room for the fixed pieces of a text, beyond what the settings copied into
// it take. Generous: too little only means the text grows once more.
constexpr std::size_t kMapRoom = 256;
constexpr std::size_t kRouteRoom = 1024;
constexpr std::size_t kFixedSpans = 64;
constexpr std::size_t kFixedWarnings = 32;
constexpr std::size_t kWarningRoom = 128;
// A single stage To entry "slot=number" becomes "<slot*:>(@@.)<:@number>|".
constexpr std::size_t kToRuleRoom = 16;

// The bars are counted per block into one byte, which the compiler turns
// into a comparison of many bytes at once.
std::size_t FieldCount(std::string_view list) {
  constexpr std::size_t kBlock = 255;
  std::size_t bars = 0;
  for (std::size_t at = 0; at < list.size(); at += kBlock) {
    unsigned char inBlock = 0;
    for (const char c : list.substr(at, kBlock)) inBlock += c == '|';
    bars += inBlock;
  }
  return bars + 1;
}

// Reserves every text and list of the run once, from the lengths of the
// settings that the rules copy into them: each list field takes one span or
// one warning at most.
void ReserveRoom(const Configuration& config, GenerationWorkspace& ws) {
  const SingleStageDialing& single = config.singleStage;
  const std::size_t toFields = FieldCount(single.To);
  std::size_t fields = 2 * (FieldCount(single.From) + toFields);
  // A warning about a list field repeats the field.
  std::size_t warningBytes = single.From.size() + single.To.size() + kFixedWarnings * kWarningRoom;
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    const TrunkSettings& settings = config.trunks[trunk];
    const std::string& callers = settings.strings[TrunkString::TrustedCallers];
    const std::string& forks = settings.strings[TrunkString::ForkCallsTo];
    fields += FieldCount(callers) + FieldCount(forks);
    warningBytes += forks.size();
    TrunkPlan& plan = ws.TrunkPlans[trunk];
    plan.DigitMap.reserve(settings.strings[TrunkString::UserRules].size() + kMapRoom);
    plan.InboundCallRoute.reserve(callers.size() + forks.size() + kRouteRoom);
  }
  for (PortPlan& plan : ws.PortPlans) {
    plan.DigitMap.reserve(kRouteRoom);
    plan.OutboundCallRoute.reserve(kRouteRoom);
  }
  ws.AutoAttendantDigitMap.reserve(kRouteRoom);
  ws.AutoAttendantOutboundCallRoute.reserve(kRouteRoom);
  ws.Spans.reserve(fields + kFixedSpans);
  ws.TocDigitMap.reserve(single.From.size() + 2);
  ws.TscDigitMap.reserve(single.From.size() + 2);
  ws.P2pDigitMap.reserve(single.To.size() + kToRuleRoom * toFields + 2);
  ws.Warnings.reserve(fields + kFixedWarnings, warningBytes);
}

}  // namespace

GenerationWorkspace RunGeneration(const Configuration& config) {
  GenerationWorkspace ws;
  ReserveRoom(config, ws);
  const int ports = PortCountOf(config.DeviceModel);
  for (int port = 0; port < ports; ++port) BuildPortPlan(config, ws, port);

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
  AddSingleStageP2PRules(config, ws);
  return ws;
}

GeneratedOutput GenerateOutputBytes(const Configuration& config, std::string_view kind,
                                    const Timestamp& when) {
  GenerationWorkspace ws = RunGeneration(config);
  std::string bytes = kind == "XML" ? WriteXml(config, ws, when) : WriteTextListing(config, ws);
  return {std::move(bytes), std::move(ws.Warnings)};
}

}  // namespace routelark
