// SPDX-License-Identifier: Apache-2.0
// The list of configuration files opened or saved lately, newest first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace routelark {

inline constexpr std::size_t kRecentFileCount = 8;

// The list with the path at its head, once, and no more than the eight
// newest; an empty path leaves it as it is.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, std::string_view path);
// The list without the path.
std::vector<std::string> WithoutFile(std::vector<std::string> list, std::string_view path);

}  // namespace routelark
