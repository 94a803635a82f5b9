// SPDX-License-Identifier: Apache-2.0
// The digits that select a trunk after a star prefix ("**1" for SP1 on a
// phone port, "*1" and "**1" in single stage dialing), in the order in
// which the access rules are written. A Bluetooth trunk keeps the shared
// "8" when it is alone and takes its own two digits when its partner is on.
#pragma once

#include <iterator>
#include <string_view>

#include "model/catalogue.h"

namespace routelark {

struct TrunkAccessCode {
  int trunk;
  std::string_view digits;
  int partner = kNoTrunk;              // the Bluetooth partner, if any
  std::string_view pairedDigits = {};  // digits while the partner is on
};

inline constexpr TrunkAccessCode kTrunkAccessCodes[] = {
    {Trunk::SP1, "1"},
    {Trunk::SP2, "2"},
    {Trunk::SP3, "3"},
    {Trunk::SP4, "4"},
    {Trunk::VG3, "3"},
    {Trunk::VG4, "4"},
    {Trunk::VG6, "6"},
    {Trunk::VG7, "7"},
    {Trunk::LINE, "8"},
    {Trunk::BT1, "8", Trunk::BT2, "81"},
    {Trunk::BT2, "8", Trunk::BT1, "82"},
};

// The digits of the OBiTALK service, which follow the trunk codes.
inline constexpr std::string_view kObitalkDigits = "9";
// The same after the phone port's star prefix.
inline constexpr std::string_view kObitalkAccessCode = "**9";
static_assert(kObitalkAccessCode.substr(2) == kObitalkDigits);

// Every trunk has one code of digits that never begins as OBiTALK's does; a
// Bluetooth pair names each other and has digits of its own for each.
constexpr bool AccessCodesWellFormed() {
  const auto digits = [](std::string_view text) {
    if (text.empty() || text.starts_with(kObitalkDigits)) return false;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  int seen[kTrunkCount] = {};
  for (const TrunkAccessCode& code : kTrunkAccessCodes) {
    if (code.trunk < 0 || code.trunk >= kTrunkCount || ++seen[code.trunk] != 1) return false;
    if (!digits(code.digits)) return false;
    if (code.partner == kNoTrunk) {
      if (!code.pairedDigits.empty()) return false;
      continue;
    }
    if (!digits(code.pairedDigits) || code.partner == code.trunk) return false;
    bool mutual = false;
    for (const TrunkAccessCode& other : kTrunkAccessCodes) {
      if (other.trunk == code.partner) {
        mutual = other.partner == code.trunk && other.pairedDigits != code.pairedDigits;
      }
    }
    if (!mutual) return false;
  }
  return std::size(kTrunkAccessCodes) == kTrunkCount;
}
static_assert(AccessCodesWellFormed(), "one access code per trunk; Bluetooth partners pair up");

inline std::string_view AccessDigits(const TrunkAccessCode& code, bool partnerOn) {
  return partnerOn && code.partner != kNoTrunk ? code.pairedDigits : code.digits;
}

}  // namespace routelark
