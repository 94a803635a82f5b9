// SPDX-License-Identifier: Apache-2.0
// A table case's test name: its description with every character that is
// not a letter or digit made "_".
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace routelark::dialplan {

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

}  // namespace routelark::dialplan
