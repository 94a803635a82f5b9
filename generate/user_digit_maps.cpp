#include "generate/user_digit_maps.h"

namespace routelark {

std::vector<UserDigitMapSlot> UserDigitMapSlots(const GenerationWorkspace& ws) {
  constexpr int kLastSlot = 10;
  std::vector<UserDigitMapSlot> maps;
  for (const UserDigitMap& map : kUserDigitMaps) {
    if (!(ws.*map.text).empty()) maps.push_back({0, map.label, ws.*map.text});
  }
  int slot = kLastSlot + 1 - static_cast<int>(maps.size());
  for (auto& map : maps) map.slot = slot++;
  return maps;
}

}  // namespace routelark
