// SPDX-License-Identifier: Apache-2.0
#include "generate/inbound_route.h"

namespace routelark {

namespace {

// Appends two groups to a trunk's InboundCallRoute in the workspace, both built from that trunk's
// settings. Every caller or destination copied into the route also gets a span, which ties its
// place in the route to its place in the setting. The trusted callers group ends in a comma and so
// needs another group after it; the fork group has no comma after its brace and ends the list. A
// group that is enabled but lacks its numbers adds a warning.
constexpr int kMaxForks = 4;

}  // namespace

// The group is written first and taken back if no caller turns up. The list "1234|5678" gives
// "{(1234|5678):aa},".
void AddTrustedCallersRoute(const Configuration& config, GenerationWorkspace& ws, int trunk) {
  const TrunkSettings& settings = config.trunks[trunk];
  if (!IsSet(settings.flags[TrunkFlag::TrustedCallersEnable])) return;
  // The callers, joined again with "|", read as one list of patterns.
  std::string& route = ws.TrunkPlans[trunk].InboundCallRoute;
  const std::size_t start = route.size();
  const std::size_t firstSpan = ws.Spans.size();
  route += "{(";
  const std::string& list = settings.strings[TrunkString::TrustedCallers];
  AppendListFields(route, list, '|', [&](std::string_view caller, std::size_t at) {
    AddSpan(ws.Spans, TrunkSetting(trunk, TrunkString::TrustedCallers), OffsetIn(list, caller),
            caller.size(), TextOf(TextKind::TrunkInboundCallRoute, trunk), at, caller.size());
    return true;
  });
  if (ws.Spans.size() == firstSpan) {
    route.erase(start);
    AddWarning(ws.Warnings, "Trusted Callers requested (", TrunkNames[trunk],
               ") but no Trusted Callers specified: Trusted Callers ignored");
    return;
  }
  DropTrailing(route, '|');
  // The piece starts after "{(" and ends before "):aa},", so it covers just the patterns. Its end
  // is read after the trailing "|" is gone.
  SetPiece(ws.Spans, firstSpan, PieceGrammar::Rules, start + 2, route.size());
  route += "):aa},";
}

void AddForkGroup(const Configuration& config, GenerationWorkspace& ws, int trunk) {
  const TrunkSettings& settings = config.trunks[trunk];
  auto on = [&](int flag) { return IsSet(settings.flags[flag]); };
  const std::string_view token = TrunkNames[trunk];
  std::string& route = ws.TrunkPlans[trunk].InboundCallRoute;
  route += "{";
  int forks = 0;
  auto fork = [&](std::string_view target) {
    Append(route, target, ",");
    ++forks;
  };
  if (on(TrunkFlag::ForkCallsToAAEnable)) fork("aa");
  if (on(TrunkFlag::ForkCallsToPH1Enable)) fork(TwoPortModel(config.DeviceModel) ? "ph1" : "ph");
  if (on(TrunkFlag::ForkCallsToPH2Enable)) fork("ph2");
  if (on(TrunkFlag::ForkCallsToEnable)) {
    const std::string& destinations = settings.strings[TrunkString::ForkCallsTo];
    if (destinations.empty()) {
      AddWarning(ws.Warnings, "Fork Calls To requested (", token,
                 ") but no destinations specified: Fork Calls To ignored");
    }
    ForEachListField(destinations, [&](std::string_view destination) {
      // The flags above account for at most three forks, so with all of them on one destination
      // still fits. Each one past the limit gets its own warning.
      if (forks >= kMaxForks) {
        AddWarning(ws.Warnings, "InboundCallRoute forks (", token, ") exceeds four: ", destination,
                   " ignored");
      } else {
        // The span is added before fork() appends, while route.size() is still the offset at which
        // the destination will start.
        AddSpan(ws.Spans, TrunkSetting(trunk, TrunkString::ForkCallsTo),
                OffsetIn(destinations, destination), destination.size(),
                TextOf(TextKind::TrunkInboundCallRoute, trunk), route.size(), destination.size(),
                PieceGrammar::Terminal);
        fork(destination);
      }
    });
  }
  DropTrailing(route, ',');
  route += "}";
}

}  // namespace routelark
