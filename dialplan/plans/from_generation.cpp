// SPDX-License-Identifier: Apache-2.0
#include "dialplan/plans/from_generation.h"

#include <algorithm>

#include "generate/user_digit_maps.h"
#include "model/config_file.h"
#include "model/route_tokens.h"

namespace routelark::dialplan {
namespace {

// Turns the workspace a generation run has filled into one DialPlan. Trunks in use and non-empty
// user maps give the labelled digit maps, ports and the auto attendant give the dialers, and each
// workspace span becomes a record linking a setting to a stretch of generated text. Those records
// refer to setting and text by index into spanNames, so each name is stored once. Ports go in
// before the auto attendant, which takes its primary line from the first dialer.
std::string TrunkLabel(int trunk) { return RouteToken(TrunkNames[trunk]); }

// The label of a labelled map of the workspace; "" for the other texts.
std::string MapLabel(TextRef text) {
  switch (text.kind) {
    case TextKind::TrunkDigitMap:
      return TrunkLabel(text.index);
    case TextKind::TocDigitMap:
      return "toc";
    case TextKind::TscDigitMap:
      return "tsc";
    case TextKind::P2pDigitMap:
      return "p2p";
    default:
      return {};
  }
}

// The plan's name of a text of the workspace.
std::string ObjectName(TextRef text) {
  const std::string aa(kAutoAttendantDialer);
  switch (text.kind) {
    case TextKind::PortDigitMap:
      return std::string(PortNames[text.index]) + " Digit Map";
    case TextKind::PortOutboundCallRoute:
      return std::string(PortNames[text.index]) + " Outbound Call Route";
    case TextKind::AutoAttendantDigitMap:
      return aa + " Digit Map";
    case TextKind::AutoAttendantOutboundCallRoute:
      return aa + " Outbound Call Route";
    case TextKind::TrunkDigitMap:
      return MapObjectName(TrunkLabel(text.index));
    case TextKind::TrunkInboundCallRoute:
      return InboundRouteName(TrunkLabel(text.index));
    // The route goes by "pp", the token it also has in inboundRoutes, while the P2pDigitMap case
    // below goes by the label "p2p".
    case TextKind::P2PInboundCallRoute:
      return InboundRouteName("pp");
    case TextKind::TocDigitMap:
      return MapObjectName("toc");
    case TextKind::TscDigitMap:
      return MapObjectName("tsc");
    case TextKind::P2pDigitMap:
      return MapObjectName("p2p");
  }
  return {};
}

// All three fields count: the same key under another owner is another setting and starts a new
// run.
bool SameSetting(SettingRef a, SettingRef b) {
  return a.kind == b.kind && a.owner == b.owner && a.key == b.key;
}
bool SameText(TextRef a, TextRef b) { return a.kind == b.kind && a.index == b.index; }

}  // namespace

// The configuration must give at least one port, because the auto attendant's entry reads
// dialers.front().
DialPlan DialPlanFromGeneration(const Configuration& config, const GenerationWorkspace& ws) {
  DialPlan plan;
  for (int t = 0; t < kTrunkCount; ++t) {
    const TrunkPlan& trunk = ws.TrunkPlans[t];
    if (trunk.Used != 1) continue;
    std::string token = TrunkLabel(t);
    plan.digitMaps[token] = trunk.DigitMap;
    // A voice gateway trunk gets a digit map but no inbound route.
    if (!IsVoiceGateway(t)) plan.inboundRoutes.push_back({token, trunk.InboundCallRoute});
  }
  for (const UserDigitMap& map : kUserDigitMaps) {
    // map.text is a pointer to a member, so the table picks the workspace field. An empty map gets
    // no label at all.
    if (!(ws.*map.text).empty()) plan.digitMaps[std::string(map.label)] = ws.*map.text;
  }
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
    // Slot 5 with number 1234 becomes {5, "PP(1234)"}.
    plan.speedDials.push_back(
        {static_cast<int>(ReadNumber(slot.slot)), "PP(" + std::string(slot.number) + ")"});
  }
  if (!ws.P2PInboundCallRoute.empty()) plan.inboundRoutes.push_back({"pp", ws.P2PInboundCallRoute});
  // Every span gives exactly one settingSpan and at most one typedText, so neither vector grows in
  // the loop.
  plan.settingSpans.reserve(ws.Spans.size());
  plan.typedTexts.reserve(ws.Spans.size());
  // Returns the index of a name, appending it when new. Names are only ever appended, so indices
  // handed out earlier stay valid.
  auto named = [&plan](std::string name) {
    auto it = std::find(plan.spanNames.begin(), plan.spanNames.end(), name);
    if (it != plan.spanNames.end()) return static_cast<int>(it - plan.spanNames.begin());
    plan.spanNames.push_back(std::move(name));
    return static_cast<int>(plan.spanNames.size()) - 1;
  };
  // Spans come in runs of one setting and one text: each name is looked up
  // once per run.
  const TypedSpan* last = nullptr;
  int setting = 0;
  int object = 0;
  for (const TypedSpan& span : ws.Spans) {
    if (!last || !SameSetting(last->setting, span.setting))
      setting = named(SettingName(span.setting));
    // Tested apart from the setting: one setting that runs on into a second text keeps its index
    // and only the text is looked up.
    if (!last || !SameText(last->text, span.text)) object = named(ObjectName(span.text));
    last = &span;
    // A span without length in the text still gets its settingSpan below, but no typed text.
    if (span.textLength > 0) {
      if (std::string label = MapLabel(span.text); !label.empty()) {
        plan.typedTexts.push_back({std::move(label), span.textFrom, span.textLength,
                                   plan.spanNames[static_cast<std::size_t>(setting)]});
      }
    }
    plan.settingSpans.push_back({setting, object, span.grammar, span.literals, span.typedFrom,
                                 span.typedLength, span.textFrom, span.textLength, span.pieceFrom,
                                 span.pieceLength});
  }
  return plan;
}

}  // namespace routelark::dialplan
