// SPDX-License-Identifier: Apache-2.0
// The items of the form's trunk combo boxes: those of a phone-port page, which
// follow the trunks ticked on that port only, and the Single Stage Dialing
// row's trunk list.
#pragma once

#include <string>
#include <vector>

#include "model/configuration.h"

namespace routelark {

enum class TrunkItems {
  None,
  PrimaryLine,       // SP1..SP4, BT1, BT2 and LINE; voice gateways never
  Trunks,            // every ticked trunk
  TrunksNoBtOrLine,  // without BT1, BT2 and LINE (iNum and SIP URI redirects)
  DialTones,         // "di", "di2", "od", whatever the trunks
};

// In trunk order.
std::vector<std::string> PortChoiceItems(const Configuration& config, int port, TrunkItems kind);

// SP1..SP4 as far as ticked on a phone port that the model shows, in trunk
// order, then "OBiTALK".
std::vector<std::string> SingleStageTrunkItems(const Configuration& config);

}  // namespace routelark
