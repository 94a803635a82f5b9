// SPDX-License-Identifier: Apache-2.0
#include "generate/timestamp.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace routelark {

namespace {

constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

Timestamp TimestampFromTm(const std::tm& tm) {
  // std::tm counts years from 1900 and months from 0, so 113 and 7 become 2013 and 8.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

std::string StampText(const Timestamp& when) {
  // Six ints of up to 11 characters and 11 fixed characters make 77, so the text always fits.
  char buffer[96];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d     %02d/%02d/%04d, ", when.hour,
                    when.minute, when.second, when.month, when.day, when.year);
  std::string text(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
  // In C++ -1 % 7 is -1; adding 7 before the second remainder gives 6, Saturday, so the index
  // stays within 0..6.
  text += kWeekdayNames[static_cast<std::size_t>((when.weekday % 7 + 7) % 7)];
  return text;
}

}  // namespace routelark
