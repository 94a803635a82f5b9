#include "generate/inbound_route.h"

namespace routelark {

namespace {

constexpr int kMaxForks = 4;

}  // namespace

void AddTrustedCallersRoute(const Configuration& config, GenerationWorkspace& ws, int trunk) {
  const TrunkSettings& settings = config.trunks[trunk];
  if (!IsSet(settings.flags[TrunkFlag::TrustedCallersEnable])) return;
  std::string callers;
  for (std::string_view caller : SplitList(settings.strings[TrunkString::TrustedCallers])) {
    callers += Concat(caller, "|");
  }
  if (callers.empty()) {
    AddWarning(ws.Warnings, Concat("Trusted Callers requested (", TrunkNames[trunk],
                                   ") but no Trusted Callers specified: Trusted Callers ignored"));
    return;
  }
  DropTrailing(callers, '|');
  ws.TrunkPlans[trunk].InboundCallRoute += Concat("{(", callers, "):aa},");
}

void AddForkGroup(const Configuration& config, GenerationWorkspace& ws, int trunk) {
  const TrunkSettings& settings = config.trunks[trunk];
  auto on = [&](int flag) { return IsSet(settings.flags[flag]); };
  const std::string_view token = TrunkNames[trunk];
  std::string& route = ws.TrunkPlans[trunk].InboundCallRoute;
  route += "{";
  int forks = 0;
  auto fork = [&](std::string_view target) {
    route += Concat(target, ",");
    ++forks;
  };
  if (on(TrunkFlag::ForkCallsToAAEnable)) fork("aa");
  if (on(TrunkFlag::ForkCallsToPH1Enable)) fork(TwoPortModel(config.DeviceModel) ? "ph1" : "ph");
  if (on(TrunkFlag::ForkCallsToPH2Enable)) fork("ph2");
  if (on(TrunkFlag::ForkCallsToEnable)) {
    const std::string& destinations = settings.strings[TrunkString::ForkCallsTo];
    if (destinations.empty()) {
      AddWarning(ws.Warnings, Concat("Fork Calls To requested (", token,
                                     ") but no destinations specified: Fork Calls To ignored"));
    }
    for (std::string_view destination : SplitList(destinations)) {
      if (forks >= kMaxForks) {
        AddWarning(ws.Warnings, Concat("InboundCallRoute forks (", token,
                                       ") exceeds four: ", destination, " ignored"));
      } else {
        fork(destination);
      }
    }
  }
  DropTrailing(route, ',');
  route += "}";
}

}  // namespace routelark
