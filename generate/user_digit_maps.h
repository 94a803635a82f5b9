// SPDX-License-Identifier: Apache-2.0
// The user-defined digit maps of a run and the slots they are written to:
// the non-empty maps among toc, tsc and p2p, in that order, take the
// highest slots, the last one always slot 10.
#pragma once

#include <array>
#include <string_view>

#include "generate/workspace.h"

namespace routelark {

// The user-defined maps under their labels, in slot order.
struct UserDigitMap {
  std::string_view label;
  std::string GenerationWorkspace::*text;
};
inline constexpr std::array<UserDigitMap, 3> kUserDigitMaps = {{
    {"toc", &GenerationWorkspace::TocDigitMap},
    {"tsc", &GenerationWorkspace::TscDigitMap},
    {"p2p", &GenerationWorkspace::P2pDigitMap},
}};

struct UserDigitMapSlot {
  int slot;
  std::string_view label;
  std::string_view map;
};

// The non-empty maps of the workspace with their slots, in slot order.
class UserDigitMapSlots {
 public:
  explicit UserDigitMapSlots(const GenerationWorkspace& ws);
  UserDigitMapSlot* begin() { return slots_.data(); }
  UserDigitMapSlot* end() { return slots_.data() + count_; }
  const UserDigitMapSlot* begin() const { return slots_.data(); }
  const UserDigitMapSlot* end() const { return slots_.data() + count_; }

 private:
  std::array<UserDigitMapSlot, kUserDigitMaps.size()> slots_{};
  std::size_t count_ = 0;
};

}  // namespace routelark
