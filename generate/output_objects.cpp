// SPDX-License-Identifier: Apache-2.0
#include "generate/output_objects.h"

#include "generate/output_sink.h"
#include "generate/user_digit_maps.h"
#include "model/catalogue.h"

namespace routelark {

namespace {

// The listing names a port by its number only on two-port models:
// "PHONE Port 1 -> ", but "PHONE Port -> ".
constexpr std::array<std::string_view, kPortCount> kTwoPortNumbers = {" 1", " 2"};

}  // namespace

// Fills the next slot of the fixed array and pairs values with the row's parameter names by
// position. Callers must therefore pass the values in the table's order, three at most. The entry
// keeps views, so the strings behind them must stay unchanged while the list is in use.
void OutputObjectList::Add(OutputObject object, std::string_view number,
                           std::string_view listingNumber,
                           std::initializer_list<std::string_view> values) {
  OutputObjectEntry& entry = entries_[count_++];
  entry.row = &RowOf(object);
  entry.number = number;
  entry.listingNumber = listingNumber;
  entry.valueCount = 0;
  for (std::string_view value : values) {
    entry.values[entry.valueCount] = {entry.row->parameters[entry.valueCount], value};
    ++entry.valueCount;
  }
}

// The objects a used trunk writes: an SP trunk with its profile a profile
// and a service line, any other trunk the one object of its kind.
void OutputObjectList::AddTrunk(int trunk, const TrunkPlan& plan) {
  const std::string_view name = TrunkNames[trunk];
  // The object number of a gateway or Bluetooth trunk is the last character of its name, which
  // therefore has to be a digit.
  const std::string_view digit = name.substr(name.size() - 1);
  // An SP trunk with an empty profile matches none of the branches and adds nothing.
  if (!plan.ServProvProfile.empty()) {
    const std::string_view number = SmallNumberText(trunk + 1);
    // Trunk index 1 gives number "2" in both XML names. The listing shows the profile by its own
    // text instead of the number.
    Add(OutputObject::Profile, number, plan.ServProvProfile, {plan.DigitMap});
    Add(OutputObject::ServiceLine, number, number, {plan.ServProvProfile, plan.InboundCallRoute});
  } else if (trunk == Trunk::LINE) {
    Add(OutputObject::Line, {}, {}, {plan.DigitMap, plan.InboundCallRoute});
  } else if (IsVoiceGateway(trunk)) {
    Add(OutputObject::Gateway, digit, digit, {plan.DigitMap});
  } else if (trunk > Trunk::SP4) {
    // LINE and the gateways were taken by the branches above, so only the Bluetooth trunks are
    // left past SP4.
    Add(OutputObject::Bluetooth, digit, digit, {plan.DigitMap, plan.InboundCallRoute});
  }
}

// Walks the table, so the order of its rows is the order of the output.
OutputObjectList::OutputObjectList(const Configuration& config, const GenerationWorkspace& ws) {
  const bool twoPorts = TwoPortModel(config.DeviceModel);
  for (const OutputObjectRow& row : kOutputObjects) {
    switch (row.object) {
      case OutputObject::Port:
        for (int port = 0; port < PortCountOf(config.DeviceModel); ++port) {
          const PortPlan& plan = ws.PortPlans[port];
          // The XML name carries the port number even on a one-port model, where the listing
          // number is empty. The pattern has no space before "#", so the two-port numbers bring
          // their own.
          Add(row.object, SmallNumberText(port + 1), twoPorts ? kTwoPortNumbers[port] : "",
              {plan.DigitMap, plan.OutboundCallRoute, plan.PrimaryLine});
        }
        break;
      case OutputObject::Profile:  // the trunks' objects go trunk by trunk
        for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
          if (ws.TrunkPlans[trunk].Used == 1) AddTrunk(trunk, ws.TrunkPlans[trunk]);
        }
        break;
      // AddTrunk has already added these under Profile, which keeps a service line next to its
      // profile; adding them here would write them twice.
      case OutputObject::ServiceLine:
      case OutputObject::Line:
      case OutputObject::Bluetooth:
      case OutputObject::Gateway:
        break;
      case OutputObject::AutoAttendant:
        Add(row.object, {}, {}, {ws.AutoAttendantDigitMap, ws.AutoAttendantOutboundCallRoute});
        break;
      case OutputObject::Obitalk:
        if (!ws.P2PInboundCallRoute.empty()) Add(row.object, {}, {}, {ws.P2PInboundCallRoute});
        break;
      case OutputObject::SpeedDials:  // the writers take the slots from the workspace
        // The entry has no values and just marks the place of the speed dials in the order.
        if (!ws.SpeedDials.empty()) Add(row.object, {}, {}, {});
        break;
      case OutputObject::UserMap:
        for (const UserDigitMapSlot& map : UserDigitMapSlots(ws)) {
          const std::string_view slot = SmallNumberText(map.slot);
          Add(row.object, slot, slot, {map.label, map.map});
        }
        break;
    }
  }
}

}  // namespace routelark
