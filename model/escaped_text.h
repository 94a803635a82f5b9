// SPDX-License-Identifier: Apache-2.0
// Texts from a file shown to a person, on a terminal or in a window: the
// control characters that could steer a terminal (an escape sequence, a
// bell, a backspace) are shown as "\x1b" instead of being sent.
#pragma once

#include <string>
#include <string_view>

namespace routelark {

// The text with each C0 control byte other than tab, LF and CR, each DEL
// and each C1 control character in UTF-8 (C2 80 to C2 9F) written as
// "\xHH" per byte; everything else stays as it is.
std::string EscapedControls(std::string_view text);

// Whether the text ends in the first byte of a C1 control character, whose
// second byte is yet to come (for text escaped as it is written out).
bool EndsInControlLead(std::string_view text);

}  // namespace routelark
