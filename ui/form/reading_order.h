// SPDX-License-Identifier: Apache-2.0
// The order in which Tab and a screen reader go through a page's slots: row
// by row from the top, left to right within a row, as the eye reads the
// page. Worked out from a layout table at compile time.
#pragma once

#include <array>
#include <cstddef>

namespace routelark::ui {

// Controls whose middles lie this close in height share a row: a label's
// text stands a few pixels lower than the check box or combo box beside it.
inline constexpr int kRowTolerance = 8;

// The slot numbers in reading order. A slot whose table x is the same as
// another's in its row (the trunk boxes, placed by the model) keeps its
// place in the table among them.
template <typename Slot, std::size_t N>
constexpr std::array<int, N> ReadingOrder(const std::array<Slot, N>& slots) {
  std::array<int, N> order{};
  for (std::size_t k = 0; k < N; ++k) order[k] = int(k);
  const auto middle = [&slots](int slot) { return slots[slot].y + slots[slot].h / 2; };
  // Top to bottom by the middle, stably.
  for (std::size_t k = 1; k < N; ++k) {
    for (std::size_t j = k; j > 0 && middle(order[j - 1]) > middle(order[j]); --j) {
      const int moved = order[j];
      order[j] = order[j - 1];
      order[j - 1] = moved;
    }
  }
  // Each row starts at the highest middle not yet in a row.
  std::array<int, N> row{};
  int current = 0;
  int rowTop = N > 0 ? middle(order[0]) : 0;
  for (std::size_t k = 0; k < N; ++k) {
    if (middle(order[k]) - rowTop > kRowTolerance) {
      ++current;
      rowTop = middle(order[k]);
    }
    row[std::size_t(order[k])] = current;
  }
  // Row by row, left to right within a row, stably.
  const auto before = [&](int a, int b) {
    return row[std::size_t(a)] != row[std::size_t(b)] ? row[std::size_t(a)] < row[std::size_t(b)]
                                                      : slots[a].x < slots[b].x;
  };
  for (std::size_t k = 1; k < N; ++k) {
    for (std::size_t j = k; j > 0 && before(order[j], order[j - 1]); --j) {
      const int moved = order[j];
      order[j] = order[j - 1];
      order[j - 1] = moved;
    }
  }
  return order;
}

// Every slot appears once.
template <std::size_t N>
constexpr bool IsPermutation(const std::array<int, N>& order) {
  std::array<bool, N> seen{};
  for (int slot : order) {
    if (slot < 0 || std::size_t(slot) >= N || seen[std::size_t(slot)]) return false;
    seen[std::size_t(slot)] = true;
  }
  return true;
}

}  // namespace routelark::ui
