/*
 * Lists the choices for a port's trunk combo boxes: the trunks whose flag on that port is 1,
 * filtered by kind through Offered, or three fixed texts for DialTones.
 */
#include "ui/port_panel_items.h"

namespace routelark::ui {

namespace {

bool Offered(int trunk, TrunkItems kind) {
  switch (kind) {
    case TrunkItems::PrimaryLine:
      return !IsVoiceGateway(trunk);
    case TrunkItems::Trunks:
      return true;
    case TrunkItems::TrunksNoBtOrLine:
      return trunk != Trunk::BT1 && trunk != Trunk::BT2 && trunk != Trunk::LINE;
    // None ends here, so its list stays empty.
    default:
      return false;
  }
}

}  // namespace

std::vector<std::string> PortChoiceItems(const Configuration& config, int port, TrunkItems kind) {
  if (kind == TrunkItems::DialTones) return {"di", "di2", "od"};
  std::vector<std::string> items;
  for (int t = 0; t < kTrunkCount; ++t) {
    if (config.portFlag(port, t) == 1 && Offered(t, kind)) items.emplace_back(TrunkNames[t]);
  }
  return items;
}

}  // namespace routelark::ui
