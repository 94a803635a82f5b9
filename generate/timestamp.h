// SPDX-License-Identifier: Apache-2.0
// The moment shown in the comment line of the XML parameter list.
#pragma once

#include <ctime>
#include <string>

namespace routelark {

// A moment as the XML comment shows it (weekday 0 = Sunday).
struct Timestamp {
  int year, month, day, hour, minute, second, weekday;
};

// The fields of a broken-down local time; the caller reads the clock.
Timestamp TimestampFromTm(const std::tm& tm);

// "hh:mm:ss     MM/DD/YYYY, Weekday", for example
// "14:05:09     08/05/2013, Monday".
std::string StampText(const Timestamp& when);

}  // namespace routelark
