// SPDX-License-Identifier: Apache-2.0
#include "model/shortened_text.h"

namespace routelark {
namespace {

// The longest marker without a note: "... (" and " more characters)" around
// a count of up to twenty digits with their commas. A text no longer than
// the limit and this stays whole, so that a shortened text is never cut
// again and no cut saves less than its marker adds.
constexpr std::size_t kMarkerRoom = 5 + 26 + 17;

}  // namespace

std::string WithThousands(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) text += ',';
    text += digits[k];
  }
  return text;
}

std::string Shortened(std::string_view text, std::size_t limit, std::string_view note) {
  if (text.size() <= limit + kMarkerRoom) return std::string(text);
  std::string shown(text.substr(0, limit));
  shown += "... (";
  shown += WithThousands(text.size() - limit);
  shown += " more characters";
  shown += note;
  shown += ')';
  return shown;
}

}  // namespace routelark
