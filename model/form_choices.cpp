// SPDX-License-Identifier: Apache-2.0
#include "model/form_choices.h"

namespace routelark {

namespace {

// Builds the combo box items from trunks whose port flag is exactly 1, walking the trunk indexes
// upwards so that the items keep trunk order. This filter then drops the ticked trunks that a kind
// does not take.
bool Offered(int trunk, TrunkItems kind) {
  switch (kind) {
    case TrunkItems::PrimaryLine:
      return !IsVoiceGateway(trunk);
    case TrunkItems::Trunks:
      return true;
    case TrunkItems::TrunksNoBtOrLine:
      return trunk != Trunk::BT1 && trunk != Trunk::BT2 && trunk != Trunk::LINE;
    default:
      return false;
  }
}

}  // namespace

std::vector<std::string> PortChoiceItems(const Configuration& config, int port, TrunkItems kind) {
  // Answered before any flag is read, so the port does not matter here.
  if (kind == TrunkItems::DialTones) return {"di", "di2", "od"};
  std::vector<std::string> items;
  for (int t = 0; t < kTrunkCount; ++t) {
    if (config.portFlag(port, t) == 1 && Offered(t, kind)) items.emplace_back(TrunkNames[t]);
  }
  return items;
}

std::vector<std::string> SingleStageTrunkItems(const Configuration& config) {
  std::vector<std::string> items;
  const int ports = PortCountOf(config.DeviceModel);
  for (int t = Trunk::SP1; t <= Trunk::SP4; ++t) {
    bool ticked = false;
    // One ticked port is enough; flags of ports beyond the model's count are ignored.
    for (int port = 0; port < ports; ++port) ticked = ticked || config.portFlag(port, t) == 1;
    if (ticked) items.emplace_back(TrunkNames[t]);
  }
  // Added without a condition, so the list is never empty.
  items.emplace_back("OBiTALK");
  return items;
}

}  // namespace routelark
