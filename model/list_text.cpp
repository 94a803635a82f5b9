// SPDX-License-Identifier: Apache-2.0
#include "model/list_text.h"

#include <algorithm>

namespace routelark {

// Tidies a typed list. Spaces go first so that bars behind them are trimmed too: " | a||b |" gives
// "a||b".
std::string CleanListText(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  const auto first = text.find_first_not_of('|');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of('|');
  return text.substr(first, last - first + 1);
}

}  // namespace routelark
