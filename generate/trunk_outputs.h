// Where the values of a used trunk go in the two outputs. SP1..SP4 are
// written as a service-provider profile plus a service line; every other
// trunk as one object, described here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generate/workspace.h"

namespace routelark {

// A value under its parameter name.
struct NamedValue {
  std::string_view name;
  std::string_view value;
};
using NamedValues = std::vector<NamedValue>;

struct TrunkOutput {
  std::string xmlObject;    // "VoiceService.1.X_FXO.1."
  std::string listingPath;  // "Physical Interfaces -> LINE Port -> "
  NamedValues values;       // the digit map, then the inbound route unless a voice gateway
};

// For LINE, BT1, BT2 and the voice gateways; the values refer into `plan`.
TrunkOutput OtherTrunkOutput(int trunk, const TrunkPlan& plan);

}  // namespace routelark
