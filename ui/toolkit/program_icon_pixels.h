// SPDX-License-Identifier: Apache-2.0
// The program's icon as pixels: each picture of packaging/icons that the
// window offers, converted when the program is built (icon_pixels.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace routelark::ui {

struct ProgramIconPicture {
  int size;                   // width and height in pixels
  const std::uint32_t* argb;  // size * size pixels, row by row, 0xAARRGGBB
};

std::span<const ProgramIconPicture> ProgramIconPictures();

}  // namespace routelark::ui
