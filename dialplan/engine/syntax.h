// SPDX-License-Identifier: Apache-2.0
// The parsed form of digit maps and call routes, and the parsers that build
// it. Positions in errors are 0-based byte offsets into the text exactly as
// given (spaces count, although the parser skips them).
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace routelark::dialplan {

// Texts longer than this are refused rather than read. An adapter's fields
// are far shorter, and reading costs time and memory in step with the
// length: a rule of 20 MB would take half a minute and gigabytes.
inline constexpr std::size_t kLongestText = 100'000;

// What ends a stretch that is read whole, a quote, a set or a replacement,
// opened by `c`; '\0' when `c` opens none.
constexpr char StretchCloser(char c) {
  return c == '\'' ? '\'' : c == '[' ? ']' : c == '<' ? '>' : '\0';
}

struct SyntaxError {
  std::size_t position = 0;
  std::string reason;
  bool wholeText = false;  // the fault is the text as a whole, at no place of its own
  bool operator==(const SyntaxError&) const = default;
};

// The characters one element accepts.
using CharSet = std::bitset<256>;

struct Rule;

enum class ElementKind {
  Literal,  // text: one character or a quoted run, matched as written
  Class,    // x, X, @ or [...]: one character of `chars`
  Timer,    // seconds
  Tone,     // text: the tone of a second dial tone
  Replace,  // <inner:text>: inner is matched, text takes its place
  Ref,      // text: the label of the digit map matched in place
  Group,    // (rule|rule): alternatives matched in place
};

struct Element {
  ElementKind kind = ElementKind::Literal;
  std::size_t position = 0;
  std::string text;
  CharSet chars;
  int seconds = 0;
  char repeat = '\0';              // '\0', '.' (zero or more) or '?' (zero or one)
  std::vector<Element> inner;      // Replace: the elements that are replaced
  std::vector<Rule> alternatives;  // Group
};

struct Rule {
  std::size_t position = 0;  // first character of the rule
  std::size_t end = 0;       // one past its last character
  bool barred = false;       // written "!rule"
  std::vector<Element> elements;
};

struct DigitMap {
  std::vector<Rule> rules;
};

// A call target: "sp1", "ph", "aa", with an optional number "sp2(5551234)".
struct Terminal {
  std::size_t position = 0;
  std::string token;
  bool hasNumber = false;
  std::string number;
};

struct OutboundRule {
  std::size_t position = 0;
  std::size_t end = 0;
  bool hasCallees = false;    // "{terminal}" alone has none
  std::vector<Rule> callees;  // patterns, tried from left to right
  std::vector<Terminal> terminals;
};

struct Peering {
  std::vector<Rule> callers;
  bool hasCallees = false;  // "callers>callees"
  std::vector<Rule> callees;
};

struct InboundRule {
  std::size_t position = 0;
  std::size_t end = 0;
  std::vector<Peering> peerings;  // none: the rule takes every call
  std::vector<Terminal> terminals;
};

// The digit-map labels a text may refer to; no set means no label check.
using LabelSet = std::set<std::string, std::less<>>;

template <typename T>
struct Parsed {
  T value;
  std::optional<SyntaxError> error;
};

// "(rule|rule|...)".
Parsed<DigitMap> ParseDigitMap(std::string_view text, const LabelSet* labels = nullptr);
// The inside of a digit map without its parentheses ("rule|rule"), as the
// user types rules into a trunk page.
Parsed<DigitMap> ParseRuleList(std::string_view text, const LabelSet* labels = nullptr);
// The first fault of a digit map or rule list as the functions above find
// it, without building the parsed form; `named`, when given, receives the
// label of every reference read, in written order.
std::optional<SyntaxError> DigitMapFault(std::string_view text, const LabelSet* labels = nullptr,
                                         std::vector<std::string>* named = nullptr);
std::optional<SyntaxError> RuleListFault(std::string_view text, const LabelSet* labels = nullptr);
// "{callees:terminal},...".
Parsed<std::vector<OutboundRule>> ParseOutboundRoute(std::string_view text,
                                                     const LabelSet* labels = nullptr);
// "{callers>callees,...:terminal,...},...".
Parsed<std::vector<InboundRule>> ParseInboundRoute(std::string_view text,
                                                   const LabelSet* labels = nullptr);
// The first fault of a route as the functions above find it, without
// building its patterns.
std::optional<SyntaxError> OutboundRouteFault(std::string_view text,
                                              const LabelSet* labels = nullptr);
std::optional<SyntaxError> InboundRouteFault(std::string_view text,
                                             const LabelSet* labels = nullptr);
// "terminal,terminal" as typed into a fork list.
Parsed<std::vector<Terminal>> ParseTerminalList(std::string_view text);

// The labels of the maps that `rules` name, quoted text aside, each once
// in the order first named.
std::vector<std::string> NamedLabels(const std::vector<Rule>& rules);

// The terminals a route may name.
bool IsKnownTerminal(std::string_view token);
// An inbound call rings at most this many terminals at once.
inline constexpr std::size_t kMaxInboundTerminals = 4;

}  // namespace routelark::dialplan
