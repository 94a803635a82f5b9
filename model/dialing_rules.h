// SPDX-License-Identifier: Apache-2.0
// The flag side of a trunk's dialing rules: what showing or editing a trunk
// page ticks by itself. The rules only ever set flags to 1.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/configuration.h"

namespace routelark {

// 7-digit dialing with an added area code implies 10-digit dialing (or
// 11-digit when a 1 is added too); 10-digit with an added 1 implies 11-digit.
void ApplyDialingRuleFlags(Configuration& config, int trunk);

// What building the trunk pages of a port does: the rule above for every
// trunk ticked on that port, in trunk order.
void ApplyDialingRulesForPort(Configuration& config, int port);

// The length of an area code and of the longest valid phone number: a field
// holding that many characters is complete.
inline constexpr std::size_t kAreaCodeLength = 3;
inline constexpr std::size_t kLongestPhoneNumberLength = 11;

// The area code counts as valid when it has three characters and does not
// start with 0 or 1.
bool IsValidAreaCode(std::string_view code);

// A redirect's phone number counts as valid when it is a 7-digit number, a
// 10-digit one, or 1 and 10 digits, where neither the area code nor the
// exchange starts with 0 or 1.
bool IsValidPhoneNumber(std::string_view text);

}  // namespace routelark
