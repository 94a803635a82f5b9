#include "generate/text_writer.h"

#include <array>

#include "generate/output_sink.h"
#include "generate/trunk_outputs.h"
#include "generate/user_digit_maps.h"

namespace routelark {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct Listing {
  OutputSink& sink;

  // One line made of the parts.
  template <typename... Parts>
  void Line(const Parts&... parts) {
    sink.Add(parts..., kLineEnd);
  }
  void Blank(int count = 1) {
    for (int i = 0; i < count; ++i) sink.Add(kLineEnd);
  }
  // Lines "path name: value", separated by one blank line each.
  void Values(const NameParts& path, NamedValues values) {
    bool first = true;
    for (const auto& [name, value] : values) {
      if (!first) Blank();
      first = false;
      Line(path.head, path.number, path.tail, name, ": ", value);
    }
  }
};

void ListTrunk(Listing& listing, int trunk, const TrunkPlan& plan) {
  if (!plan.ServProvProfile.empty()) {
    listing.Line("Service Providers -> ITSP Profile ", plan.ServProvProfile,
                 " -> General -> DigitMap: ", plan.DigitMap);
    listing.Blank();
    const NamedValue values[] = {{"X_ServProvProfile", plan.ServProvProfile},
                                 {"X_InboundCallRoute", plan.InboundCallRoute}};
    listing.Values({"Voice Services -> ", TrunkNames[trunk], " Service -> "}, values);
    return;
  }
  if (trunk <= Trunk::SP4) return;
  const TrunkOutput output = OtherTrunkOutput(trunk, plan);
  listing.Values(output.listingPath, output.Values());
}

void Text(OutputSink& sink, const Configuration& config, const GenerationWorkspace& ws) {
  Listing listing{sink};
  listing.Line("Device: ", DeviceNames[config.DeviceModel]);
  const bool twoPorts = TwoPortModel(config.DeviceModel);
  for (int port = 0; port < PortCountOf(config.DeviceModel); ++port) {
    const PortPlan& plan = ws.PortPlans[port];
    const std::string_view number = twoPorts ? SmallNumberText(port + 1) : "";
    listing.Blank(2);
    const NamedValue values[] = {{"DigitMap", plan.DigitMap},
                                 {"OutboundCallRoute", plan.OutboundCallRoute},
                                 {"PrimaryLine", plan.PrimaryLine}};
    listing.Values(
        {twoPorts ? "Physical Interfaces -> PHONE Port " : "Physical Interfaces -> PHONE Port",
         number, " -> "},
        values);
  }
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    if (ws.TrunkPlans[trunk].Used != 1) continue;
    listing.Blank(2);
    ListTrunk(listing, trunk, ws.TrunkPlans[trunk]);
  }
  listing.Blank(2);
  const NamedValue attendant[] = {{"DigitMap", ws.AutoAttendantDigitMap},
                                  {"OutboundCallRoute", ws.AutoAttendantOutboundCallRoute}};
  listing.Values({"Voice Services -> Auto Attendant -> ", {}, {}}, attendant);
  if (!ws.P2PInboundCallRoute.empty()) {
    listing.Blank(2);
    listing.Line("Voice Services -> OBiTALK Service -> InboundCallRoute: ", ws.P2PInboundCallRoute);
  }
  if (!ws.SpeedDials.empty()) listing.Blank();
  for (const std::string& entry : ws.SpeedDials) {
    const SlotEntry slot = SplitSlotEntry(entry);
    listing.Blank();
    listing.Line("User Settings -> Speed Dials -> ", slot.slot, ": PP(ob", slot.number, ")");
  }
  for (const auto& map : UserDigitMapSlots(ws)) {
    listing.Blank(2);
    listing.Line("User Settings -> User Defined Digit Maps -> User Defined Digit Map",
                 SmallNumberText(map.slot));
    listing.Line("Label: ", map.label);
    listing.Line("DigitMap: ", map.map);
  }
  if (!ws.Warnings.empty()) {
    listing.Blank(2);
    listing.Line("Warnings:");
    for (std::string_view warning : ws.Warnings) listing.Line(warning);
  }
}

}  // namespace

std::string WriteTextListing(const Configuration& config, const GenerationWorkspace& ws) {
  return WriteMeasured([&](OutputSink& sink) { Text(sink, config, ws); });
}

}  // namespace routelark
