// SPDX-License-Identifier: Apache-2.0
// The widths of the form's captions in the font the program ships, at its
// size on a 96 dpi screen, as the toolkit would measure them: measuring
// means shaping each text, and at start-up every caption is new. A test
// measures every entry again and names any caption of the form that is
// missing here, with the line to add.
#pragma once

#include <span>
#include <string_view>

namespace routelark::ui {

inline constexpr std::string_view kShippedFontFamily = "Roboto Condensed";
inline constexpr int kShippedFontPointSize = 8;
inline constexpr int kShippedFontDpi = 96;

struct ShippedCaptionWidth {
  std::string_view key;  // as RememberedWidth is asked for it, in Latin-1
  int width;
};

// The width for the key, or -1 when the table does not hold it.
int ShippedWidth(std::string_view key);
// The whole table, for its test.
std::span<const ShippedCaptionWidth> ShippedWidths();

}  // namespace routelark::ui
