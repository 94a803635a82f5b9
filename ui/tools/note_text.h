// SPDX-License-Identifier: Apache-2.0
// Texts from a plan file shown in a label of a tool window: control
// characters escaped, and a run without a blank given places to wrap, so
// that a long name from the file wraps instead of widening the window.
#pragma once

#include <QString>

#include <string_view>

namespace routelark::ui {

// The longest run of characters a note shows without a place to wrap.
inline constexpr int kLongestUnbrokenRun = 40;

// The bytes (Latin-1) as a label shows them: EscapedControls, then a zero
// width space after every kLongestUnbrokenRun characters without a blank.
QString NoteText(std::string_view bytes);

}  // namespace routelark::ui
