// Where the values of a used trunk go in the two outputs. SP1..SP4 are
// written as a service-provider profile plus a service line; every other
// trunk as one object, named here.
#pragma once

#include <string>

namespace routelark {

struct TrunkOutputNames {
  std::string xmlObject;    // "VoiceService.1.X_FXO.1."
  std::string listingPath;  // "Physical Interfaces -> LINE Port -> "
  bool hasInboundRoute;     // voice gateways take no inbound calls
};

// For LINE, BT1, BT2 and the voice gateways.
TrunkOutputNames OtherTrunkOutputNames(int trunk);

}  // namespace routelark
