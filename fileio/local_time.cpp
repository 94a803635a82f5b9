// SPDX-License-Identifier: Apache-2.0
#include "fileio/local_time.h"

namespace routelark {

std::tm CalendarTime(std::time_t when, bool utc) {
  // The _r calls fill `parts` itself, so no static buffer is shared between threads.
  std::tm parts{};
  if (utc) {
    gmtime_r(&when, &parts);
  } else {
    localtime_r(&when, &parts);
  }
  return parts;
}

}  // namespace routelark
