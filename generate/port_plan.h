// SPDX-License-Identifier: Apache-2.0
// A phone port's primary line, digit map and outbound call route, and the
// auto attendant's maps, which follow PH1.
#pragma once

#include <string>
#include <string_view>

#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

// " " on one-port models, " (PH1) " or " (PH2) " on two-port models.
std::string_view WarningPrefix(const Configuration& config, int port);

// "{t=" tone "}" when the port's second dial tone flag is not 0, else "".
std::string SecondDialToneSuffix(const Configuration& config, int port);

// Appends a route rule, made of the parts, to the port's outbound route
// and, for PH1, to the auto attendant's outbound route as well, with the
// spans of the settings in it.
template <typename... Parts>
void AddRouteRuleWithAutoAttendant(GenerationWorkspace& ws, int port, PieceSpans spans,
                                   const Parts&... parts) {
  std::string& route = ws.PortPlans[port].OutboundCallRoute;
  AppendPiece(route, ws.Spans, TextOf(TextKind::PortOutboundCallRoute, port), {}, spans);
  Append(route, parts...);
  if (port != 0) return;
  AppendPiece(ws.AutoAttendantOutboundCallRoute, ws.Spans,
              TextOf(TextKind::AutoAttendantOutboundCallRoute, 0), {}, spans);
  Append(ws.AutoAttendantOutboundCallRoute, parts...);
}

// Fills ws.PortPlans[port]; port 0 also starts and fills the auto attendant
// texts, so it must run before port 1.
void BuildPortPlan(const Configuration& config, GenerationWorkspace& ws, int port);

}  // namespace routelark
