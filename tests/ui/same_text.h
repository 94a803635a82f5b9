// SPDX-License-Identifier: Apache-2.0
// Comparing texts of megabytes: equal, or where they part, without printing
// them.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace routelark::ui::testing {

inline ::testing::AssertionResult Same(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure()
         << "got " << got.size() << " bytes, want " << want.size() << "; they part at " << at;
}

}  // namespace routelark::ui::testing
