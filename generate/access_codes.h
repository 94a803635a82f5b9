// The digits that select a trunk after a star prefix ("**1" for SP1 on a
// phone port, "*1" and "**1" in single stage dialing), in the order in
// which the access rules are written. A Bluetooth trunk keeps the shared
// "8" when it is alone and takes its own two digits when its partner is on.
#pragma once

#include <string_view>

#include "model/catalogue.h"

namespace routelark {

struct TrunkAccessCode {
  int trunk;
  std::string_view digits;
  int partner = kNoTrunk;            // the Bluetooth partner, if any
  std::string_view pairedDigits = {};  // digits while the partner is on
};

inline constexpr TrunkAccessCode kTrunkAccessCodes[] = {
    {Trunk::SP1, "1"},  {Trunk::SP2, "2"},  {Trunk::SP3, "3"},  {Trunk::SP4, "4"},
    {Trunk::VG3, "3"},  {Trunk::VG4, "4"},  {Trunk::VG6, "6"},  {Trunk::VG7, "7"},
    {Trunk::LINE, "8"},
    {Trunk::BT1, "8", Trunk::BT2, "81"},
    {Trunk::BT2, "8", Trunk::BT1, "82"},
};

// The digits of the OBiTALK service, which follow the trunk codes.
inline constexpr std::string_view kObitalkDigits = "9";
// The same after the phone port's star prefix.
inline constexpr std::string_view kObitalkAccessCode = "**9";
static_assert(kObitalkAccessCode.substr(2) == kObitalkDigits);

inline std::string_view AccessDigits(const TrunkAccessCode& code, bool partnerOn) {
  return partnerOn && code.partner != kNoTrunk ? code.pairedDigits : code.digits;
}

}  // namespace routelark
