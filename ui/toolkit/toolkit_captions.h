// SPDX-License-Identifier: Apache-2.0
// Captions shown whole: check boxes and labels widened to their text in the
// program's font, and labels with their text at the top.
#pragma once

#include <string_view>

#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

// Widens a check box or label to the right when its width would cut its
// caption in the program's font; never narrows it.
void FitWidthToText(Handle control);

// Puts a label's text at the top of its box, level with the text of a check
// box or combo box placed a few pixels higher, instead of centring it.
void AlignTextTop(Handle label);

// A label with its text at the top and whole; the second keeps the label
// an earlier build made (ui/toolkit/toolkit_keep.h).
Handle CreateTopLabel(int x, int y, int w, int h, std::string_view text);
Handle KeepTopLabel(Handle kept, int x, int y, int w, int h, std::string_view text);

}  // namespace routelark::ui
