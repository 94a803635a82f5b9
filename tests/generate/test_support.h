// SPDX-License-Identifier: Apache-2.0
// Small helpers shared by the generation tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "model/configuration.h"

namespace routelark::testing {

// Every flag 0, every string empty, single stage dialing off.
inline Configuration Blank(int model) {
  Configuration config;
  config.DeviceModel = model;
  return config;
}

// The lines, each followed by `end`.
inline std::string JoinLines(std::initializer_list<std::string_view> lines, std::string_view end) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += end;
  }
  return text;
}

}  // namespace routelark::testing
