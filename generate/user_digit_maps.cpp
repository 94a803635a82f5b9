#include "generate/user_digit_maps.h"

namespace routelark {

std::vector<UserDigitMapSlot> UserDigitMapSlots(const GenerationWorkspace& ws) {
  constexpr int kLastSlot = 10;
  const UserDigitMapSlot candidates[] = {
      {0, "toc", ws.TocDigitMap}, {0, "tsc", ws.TscDigitMap}, {0, "p2p", ws.P2pDigitMap}};
  std::vector<UserDigitMapSlot> maps;
  for (const auto& candidate : candidates) {
    if (!candidate.map.empty()) maps.push_back(candidate);
  }
  int slot = kLastSlot + 1 - static_cast<int>(maps.size());
  for (auto& map : maps) map.slot = slot++;
  return maps;
}

}  // namespace routelark
