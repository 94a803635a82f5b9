// The items of the trunk combo boxes of a phone-port page. They follow the
// trunks ticked on that port only, never the other port or the model.
#pragma once

#include <string>
#include <vector>

#include "model/configuration.h"

namespace routelark::ui {

enum class TrunkItems {
  None,
  PrimaryLine,        // SP1..SP4, BT1, BT2 and LINE; voice gateways never
  Trunks,             // every ticked trunk
  TrunksNoBtOrLine,   // without BT1, BT2 and LINE (iNum and SIP URI redirects)
  DialTones,          // "di", "di2", "od", whatever the trunks
};

// In trunk order.
std::vector<std::string> PortChoiceItems(const Configuration& config, int port, TrunkItems kind);

}  // namespace routelark::ui
