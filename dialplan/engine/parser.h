// SPDX-License-Identifier: Apache-2.0
// The reading position shared by the digit-map and call-route parsers.
// Only the two parser files include this.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/syntax.h"

namespace routelark::dialplan {

// Texts are bytes: only ASCII letters and digits count as such, whatever
// the locale says of the others.
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Parser {
  std::string_view text;
  std::size_t pos = 0;
  std::size_t end = 0;       // the parser reads text[pos, end)
  std::size_t consumed = 0;  // just past the last character read
  const LabelSet* labels = nullptr;
  std::optional<SyntaxError> error;
  // False when only the first fault is wanted: rules, elements and route
  // rules are read but not kept, which saves their allocations.
  bool keep = true;
  std::vector<std::string>* named = nullptr;  // receives each label referred to
  bool blanks = true;                         // the text may hold spaces or tabs
  std::vector<std::size_t> open{};            // reused by the route parser's bracket check

  // A parser of the whole text. Generated texts hold no blanks, and then
  // none is looked for.
  static Parser Of(std::string_view text, const LabelSet* labels) {
    Parser p{text, 0, text.size(), 0, labels, {}};
    p.blanks = text.size() > kLongestText ||
               std::memchr(text.data(), ' ', text.size()) != nullptr ||
               std::memchr(text.data(), '\t', text.size()) != nullptr;
    return p;
  }

  // Spaces and tabs carry no meaning and are skipped.
  void SkipBlanks() {
    if (!blanks) return;
    while (pos < end && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos >= end;
  }
  // The next character that is not a blank, or '\0' at the end.
  char Peek() { return AtEnd() ? '\0' : text[pos]; }
  std::size_t Here() {
    SkipBlanks();
    return pos;
  }
  void Advance() {
    SkipBlanks();
    if (pos < end) consumed = ++pos;
  }
  // True, with the error recorded, when the text is too long to read.
  bool RefuseTooLong() {
    if (text.size() <= kLongestText) return false;
    Fail(kLongestText,
         "longer than the " + std::to_string(kLongestText) + " characters the tester reads");
    error->wholeText = true;
    return true;
  }
  // Records the first error only; returns false so callers can bail out.
  bool Fail(std::size_t at, std::string reason) {
    if (!error) error = SyntaxError{at, std::move(reason)};
    return false;
  }
};

// Rules separated by "|" up to the end of the range or a ")" that one of
// the callers closes (closeable = a group or a whole map is open).
std::vector<Rule> ParseAlternatives(Parser& p, bool closeable);

}  // namespace routelark::dialplan
