/*
 * Cuts a text to its first `limit` bytes and appends how many were left out, grouped by thousands.
 */
#include "dialplan/shortened_text.h"

namespace routelark::dialplan {

std::string WithThousands(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // The comma goes where a multiple of three digits remains: 1234567 breaks at k = 1 and k = 4,
    // giving 1,234,567.
    if (k > 0 && (digits.size() - k) % 3 == 0) text += ',';
    text += digits[k];
  }
  return text;
}

std::string Shortened(std::string_view text, std::size_t limit, std::string_view note) {
  if (text.size() <= limit) return std::string(text);
  std::string shown(text.substr(0, limit));
  shown += "... (";
  shown += WithThousands(text.size() - limit);
  shown += text.size() - limit == 1 ? " more character" : " more characters";
  shown += note;
  shown += ')';
  return shown;
}

}  // namespace routelark::dialplan
