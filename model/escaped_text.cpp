// SPDX-License-Identifier: Apache-2.0
#include "model/escaped_text.h"

#include <array>

namespace routelark {
namespace {

// Turns control bytes into visible \xHH text in one pass, judging a C2 byte together with the byte
// after it. A caller that escapes text piece by piece can ask first whether a piece ends in C2,
// because only the next byte decides.
constexpr unsigned char kC1Lead = 0xc2;

constexpr bool IsC0OrDelete(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f;
}
static_assert(IsC0OrDelete(0x1b) && IsC0OrDelete(0) && !IsC0OrDelete('\n') && !IsC0OrDelete(' '));

void AppendEscaped(std::string& out, unsigned char c) {
  constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 0xf];
}

}  // namespace

std::string EscapedControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Past the end this is 0, so a lone final C2 is copied unchanged.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (IsC0OrDelete(c)) {
      AppendEscaped(out, c);
    } else if (c == kC1Lead && next >= 0x80 && next <= 0x9f) {
      // C2 9B becomes "\xc2\x9b", while C2 A9 is an ordinary character and stays.
      AppendEscaped(out, c);
      AppendEscaped(out, next);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool EndsInControlLead(std::string_view text) {
  return !text.empty() && static_cast<unsigned char>(text.back()) == kC1Lead;
}

}  // namespace routelark
