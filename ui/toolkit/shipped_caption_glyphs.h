// SPDX-License-Identifier: Apache-2.0
// The form's captions shaped in the font the program ships, at its size on
// a 96 dpi screen: the glyphs and their places as Qt's text layout gives
// them. Drawing a caption from them skips laying out and shaping its text,
// which at start-up is new for every caption. A test shapes every entry
// again and names any caption of the form that is missing here, with the
// line to add.
#pragma once

#include <span>
#include <string_view>

namespace routelark::ui {

struct ShippedCaptionGlyphs {
  std::string_view text;    // the caption as drawn, in Latin-1
  int width;                // as wide as it is drawn, in 1/64 pixel
  int advance;              // how far it moves the pen, in 1/64 pixel
  std::string_view glyphs;  // "GLYPH:X ...": each glyph and its place from the
                            // caption's start on its baseline, in 1/64 pixel
};

// The entry for the text, or null when the table does not hold it.
const ShippedCaptionGlyphs* ShippedGlyphs(std::string_view text);
// The whole table, for its test.
std::span<const ShippedCaptionGlyphs> ShippedGlyphTable();

}  // namespace routelark::ui
