#include "generate/text_writer.h"

#include "generate/trunk_outputs.h"
#include "generate/user_digit_maps.h"

namespace routelark {

namespace {

struct Listing {
  std::string out;

  void Line(std::string_view text) {
    out += text;
    out += "\r\n";
  }
  void Blank(int count = 1) {
    for (int i = 0; i < count; ++i) Line("");
  }
  // Lines "path name: value", separated by one blank line each.
  void Values(std::string_view path, const NamedValues& values) {
    bool first = true;
    for (const auto& [name, value] : values) {
      if (!first) Blank();
      first = false;
      Line(Concat(path, name, ": ", value));
    }
  }
};

void ListTrunk(Listing& listing, int trunk, const TrunkPlan& plan) {
  if (!plan.ServProvProfile.empty()) {
    listing.Line(Concat("Service Providers -> ITSP Profile ", plan.ServProvProfile,
                        " -> General -> DigitMap: ", plan.DigitMap));
    listing.Blank();
    listing.Values(Concat("Voice Services -> ", TrunkNames[trunk], " Service -> "),
                   {{"X_ServProvProfile", plan.ServProvProfile},
                    {"X_InboundCallRoute", plan.InboundCallRoute}});
    return;
  }
  if (trunk <= Trunk::SP4) return;
  const TrunkOutput output = OtherTrunkOutput(trunk, plan);
  listing.Values(output.listingPath, output.values);
}

}  // namespace

std::string WriteTextListing(const Configuration& config, const GenerationWorkspace& ws) {
  Listing listing;
  listing.Line(Concat("Device: ", DeviceNames[config.DeviceModel]));
  const bool twoPorts = TwoPortModel(config.DeviceModel);
  for (int port = 0; port < PortCountOf(config.DeviceModel); ++port) {
    const PortPlan& plan = ws.PortPlans[port];
    const std::string suffix = twoPorts ? Concat(" ", std::to_string(port + 1)) : "";
    listing.Blank(2);
    listing.Values(Concat("Physical Interfaces -> PHONE Port", suffix, " -> "),
                   {{"DigitMap", plan.DigitMap},
                    {"OutboundCallRoute", plan.OutboundCallRoute},
                    {"PrimaryLine", plan.PrimaryLine}});
  }
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    if (ws.TrunkPlans[trunk].Used != 1) continue;
    listing.Blank(2);
    ListTrunk(listing, trunk, ws.TrunkPlans[trunk]);
  }
  listing.Blank(2);
  listing.Values("Voice Services -> Auto Attendant -> ",
                 {{"DigitMap", ws.AutoAttendantDigitMap},
                  {"OutboundCallRoute", ws.AutoAttendantOutboundCallRoute}});
  if (!ws.P2PInboundCallRoute.empty()) {
    listing.Blank(2);
    listing.Line(Concat("Voice Services -> OBiTALK Service -> InboundCallRoute: ",
                        ws.P2PInboundCallRoute));
  }
  if (!ws.SpeedDials.empty()) listing.Blank();
  for (const std::string& entry : ws.SpeedDials) {
    const SlotEntry slot = SplitSlotEntry(entry);
    listing.Blank();
    listing.Line(
        Concat("User Settings -> Speed Dials -> ", slot.slot, ": PP(ob", slot.number, ")"));
  }
  for (const auto& map : UserDigitMapSlots(ws)) {
    listing.Blank(2);
    listing.Line(Concat("User Settings -> User Defined Digit Maps -> User Defined Digit Map",
                        std::to_string(map.slot)));
    listing.Line(Concat("Label: ", map.label));
    listing.Line(Concat("DigitMap: ", map.map));
  }
  if (!ws.Warnings.empty()) {
    listing.Blank(2);
    listing.Line("Warnings:");
    for (const std::string& warning : ws.Warnings) listing.Line(warning);
  }
  return listing.out;
}

}  // namespace routelark
