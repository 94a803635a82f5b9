// SPDX-License-Identifier: Apache-2.0
#include "generate/user_digit_maps.h"

namespace routelark {

UserDigitMapSlots::UserDigitMapSlots(const GenerationWorkspace& ws) {
  constexpr int kLastSlot = 10;
  for (const UserDigitMap& map : kUserDigitMaps) {
    // The slots hold views into the workspace, which must outlive them.
    if (!(ws.*map.text).empty()) slots_[count_++] = {0, map.label, ws.*map.text};
  }
  // Two non-empty maps start at 11 - 2 = 9 and take slots 9 and 10.
  int slot = kLastSlot + 1 - static_cast<int>(count_);
  for (auto& map : *this) map.slot = slot++;
}

}  // namespace routelark
