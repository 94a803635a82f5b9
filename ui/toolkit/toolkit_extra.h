// Toolkit operations the form needs beyond ui/toolkit.h.
#pragma once

#include <vector>

#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

// Makes Tab walk the controls in the given order: each one that takes the
// keyboard focus follows the previous such one. Empty or freed handles and
// controls that never take the focus (labels) are passed over.
void SetTabChain(const std::vector<Handle>& controls);

// Widens a check box or label to the right when its width would cut its
// caption in the program's font; never narrows it.
void FitWidthToText(Handle control);

// Puts a label's text at the top of its box, level with the text of a check
// box or combo box placed a few pixels higher, instead of centring it.
void AlignTextTop(Handle label);

// A label with its text at the top and whole.
Handle CreateTopLabel(int x, int y, int w, int h, std::string_view text);

}  // namespace routelark::ui
