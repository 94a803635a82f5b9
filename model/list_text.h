// SPDX-License-Identifier: Apache-2.0
// The clean-up of a bar list typed by the user (user rules, trusted callers,
// fork destinations, the single stage dialing From and To lists).
#pragma once

#include <string>

namespace routelark {

// Drops every space, then every "|" at either end; bars between entries stay,
// doubled ones included. Other white space is kept.
std::string CleanListText(std::string text);

}  // namespace routelark
