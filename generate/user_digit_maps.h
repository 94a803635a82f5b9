// The user-defined digit maps of a run and the slots they are written to:
// the non-empty maps among toc, tsc and p2p, in that order, take the
// highest slots, the last one always slot 10.
#pragma once

#include <string_view>
#include <vector>

#include "generate/workspace.h"

namespace routelark {

struct UserDigitMapSlot {
  int slot;
  std::string_view label;
  std::string_view map;
};

std::vector<UserDigitMapSlot> UserDigitMapSlots(const GenerationWorkspace& ws);

}  // namespace routelark
