// SPDX-License-Identifier: Apache-2.0
// A moment as the calendar of the system's time zone, or of UTC, gives it:
// the one place where the window and the command-line tool turn the clock's
// reading into the XML comment's time.
#pragma once

#include <ctime>

namespace routelark {

// The broken-down time of `when`: in UTC when `utc`, else in local time.
std::tm CalendarTime(std::time_t when, bool utc);

}  // namespace routelark
