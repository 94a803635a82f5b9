// The user-defined digit maps of a run and the slots they are written to:
// the non-empty maps among toc, tsc and p2p, in that order, take the
// highest slots, the last one always slot 10.
#pragma once

#include <array>
#include <string_view>
#include <vector>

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

std::vector<UserDigitMapSlot> UserDigitMapSlots(const GenerationWorkspace& ws);

}  // namespace routelark
