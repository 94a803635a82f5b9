// SPDX-License-Identifier: Apache-2.0
#include "model/dialing_rules.h"

namespace routelark {

void ApplyDialingRuleFlags(Configuration& config, int trunk) {
  using namespace TrunkFlag;
  auto& flags = config.trunks[trunk].flags;
  // The tests ask for exactly 1, so another nonzero value read from a file does not trigger a
  // rule.
  if (flags[SevenDigitDialingEnable] == 1 && flags[SevenDigitAddAreaCodeEnable] == 1 &&
      !config.trunks[trunk].strings[TrunkString::SevenDigitAddAreaCode].empty()) {
    if (flags[SevenDigitAddOneEnable] == 1) {
      flags[ElevenDigitDialingEnable] = 1;
    } else {
      flags[TenDigitDialingEnable] = 1;
    }
  }
  // Must come second, since the step above may just have ticked ten-digit dialing. With area code
  // "415", no 1 added to seven digits and TenDigitAddOneEnable at 1, the first step sets ten-digit
  // and this one eleven-digit dialing.
  if (flags[TenDigitDialingEnable] == 1 && flags[TenDigitAddOneEnable] == 1) {
    flags[ElevenDigitDialingEnable] = 1;
  }
}

void ApplyDialingRulesForPort(Configuration& config, int port) {
  for (int t = 0; t < kTrunkCount; ++t) {
    // Trunk index t doubles as the port flag key, because the first eleven port flags follow the
    // trunk order.
    if (config.portFlag(port, t) == 1) ApplyDialingRuleFlags(config, t);
  }
}

bool IsValidAreaCode(std::string_view code) {
  return code.size() == kAreaCodeLength && code[0] != '0' && code[0] != '1';
}

bool IsValidPhoneNumber(std::string_view text) {
  // N: a digit that may open an area code or an exchange.
  const auto n = [&](std::size_t i) { return text[i] != '0' && text[i] != '1'; };
  switch (text.size()) {
    case 7:
      return n(0);
    case 10:
      return n(0) && n(3);
    // In "14155550123" the area code opens at index 1 and the exchange at index 4.
    case 11:
      return text[0] == '1' && n(1) && n(4);
    default:
      return false;
  }
}

}  // namespace routelark
