// SPDX-License-Identifier: Apache-2.0
// Call routes: rules in braces separated by ",", each with optional
// patterns before a ":" and a list of terminals after it.
#include <array>

#include "dialplan/engine/parser.h"
#include "model/route_tokens.h"

namespace routelark::dialplan {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The bytes that none of the scans below acts on, which they step over in
// a tight loop: in a list of numbers nearly all of them.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  plain.fill(true);
  for (char c : std::string_view("'[<(){}:,>")) plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();

std::size_t SkipPlain(std::string_view text, std::size_t i, std::size_t to) {
  while (i < to && kPlain[static_cast<unsigned char>(text[i])]) ++i;
  return i;
}

// Index of the first `wanted` in text[from, to) that stands outside
// quotes, sets, replacements, parentheses and braces; kNone if there is none.
std::size_t FindTopLevel(std::string_view text, std::size_t from, std::size_t to, char wanted) {
  int parens = 0;
  int braces = 0;
  for (std::size_t i = from; (i = SkipPlain(text, i, to)) < to; ++i) {
    char c = text[i];
    if (parens == 0 && braces == 0 && c == wanted) return i;
    const char closer = StretchCloser(c);
    if (closer != '\0') {
      std::size_t j = text.find(closer, i + 1);
      if (j == kNone || j >= to) return kNone;
      i = j;
    } else if (c == '(') {
      ++parens;
    } else if (c == ')') {
      --parens;
    } else if (c == '{') {
      ++braces;
    } else if (c == '}') {
      --braces;
    }
  }
  return kNone;
}

// The "}" that closes the "{" at `open`, or kNone. Only braces count here:
// parentheses are checked inside the rule, so that one left open is
// reported as such.
std::size_t FindClosingBrace(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; (i = SkipPlain(text, i, text.size())) < text.size(); ++i) {
    char c = text[i];
    const char closer = StretchCloser(c);
    if (closer != '\0') {
      std::size_t j = text.find(closer, i + 1);
      if (j != kNone) i = j;  // one left open is reported inside the rule
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i;
    }
  }
  return kNone;
}

// Parentheses, quotes, sets and replacements inside one rule must close
// before its parts are read, so that one left open is reported as such and
// not as a misplaced ":" or an unknown terminal.
bool CheckClosed(Parser& p, std::size_t from, std::size_t to) {
  std::vector<std::size_t>& open = p.open;
  open.clear();
  for (std::size_t i = from; (i = SkipPlain(p.text, i, to)) < to; ++i) {
    char c = p.text[i];
    const char closer = StretchCloser(c);
    if (closer != '\0') {
      std::size_t j = p.text.find(closer, i + 1);
      if (j == kNone || j >= to) {
        return p.Fail(i, c == '\''  ? "unterminated quote"
                         : c == '[' ? "unterminated set"
                                    : "unterminated <");
      }
      i = j;
    } else if (c == '(') {
      open.push_back(i);
    } else if (c == ')') {
      if (open.empty()) return p.Fail(i, "unbalanced parenthesis");
      open.pop_back();
    }
  }
  if (!open.empty()) return p.Fail(open.back(), "unbalanced parenthesis");
  return true;
}

std::vector<Rule> ParsePatterns(Parser& p, std::size_t from, std::size_t to, const char* missing) {
  std::size_t savedEnd = p.end;
  p.pos = from;
  p.end = to;
  std::vector<Rule> patterns;
  if (p.AtEnd()) {
    p.Fail(from, missing);
  } else {
    patterns = ParseAlternatives(p, false);
  }
  p.end = savedEnd;
  return patterns;
}

std::vector<Terminal> ParseTerminals(Parser& p, std::size_t from, std::size_t to) {
  std::size_t savedEnd = p.end;
  p.pos = from;
  p.end = to;
  std::vector<Terminal> terminals;
  bool first = true;
  while (!p.error && (!p.AtEnd() || !first)) {
    Terminal t;
    t.position = p.Here();
    while (!p.AtEnd() && (IsAsciiLetter(p.Peek()) || IsAsciiDigit(p.Peek()))) {
      t.token += p.Peek();
      p.Advance();
    }
    if (t.token.empty()) {
      p.Fail(t.position, p.AtEnd() || p.Peek() == ','
                             ? "missing terminal"
                             : "unknown terminal '" + std::string(1, p.Peek()) + "'");
      break;
    }
    if (!IsKnownTerminal(t.token)) {
      p.Fail(t.position, "unknown terminal '" + t.token + "'");
      break;
    }
    if (p.Peek() == '(') {
      std::size_t open = p.Here();
      p.Advance();
      t.hasNumber = true;
      while (!p.AtEnd() && p.Peek() != ')' && p.Peek() != '(') {
        t.number += p.Peek();
        p.Advance();
      }
      if (p.Peek() != ')') {
        p.Fail(open, "unbalanced parenthesis");
        break;
      }
      p.Advance();
    }
    terminals.push_back(std::move(t));
    first = false;
    if (p.AtEnd()) break;
    if (p.Peek() != ',') {
      p.Fail(p.Here(), "expected , between terminals");
      break;
    }
    p.Advance();
  }
  p.end = savedEnd;
  return terminals;
}

// Walks "{...},{...}" and hands each rule's inside, with the position of
// its top-level ":" (kNone without one), to `body`.
template <typename RuleT, typename Body>
Parsed<std::vector<RuleT>> ParseRoute(std::string_view text, const LabelSet* labels, bool keep,
                                      Body body) {
  Parser p = Parser::Of(text, labels);
  p.keep = keep;
  Parsed<std::vector<RuleT>> result;
  p.RefuseTooLong();
  while (!p.error && !p.AtEnd()) {
    std::size_t open = p.Here();
    if (p.Peek() != '{') {
      p.Fail(open, p.Peek() == '}' ? "unbalanced brace" : "expected {");
      break;
    }
    std::size_t close = FindClosingBrace(text, open);
    if (close == kNone) {
      p.Fail(open, "unbalanced brace");
      break;
    }
    if (!CheckClosed(p, open + 1, close)) break;
    RuleT rule;
    rule.position = open;
    rule.end = close + 1;
    body(p, rule, open + 1, FindTopLevel(text, open + 1, close, ':'), close);
    if (p.error) break;
    if (keep) result.value.push_back(std::move(rule));
    p.pos = close + 1;
    if (p.AtEnd()) break;
    if (p.Peek() != ',') {
      p.Fail(p.Here(), "expected , between rules");
      break;
    }
    p.Advance();
  }
  result.error = p.error;
  return result;
}

}  // namespace

bool IsKnownTerminal(std::string_view token) { return FindRouteToken(token) != nullptr; }

namespace {

void ReadOutboundRule(Parser& p, OutboundRule& rule, std::size_t from, std::size_t colon,
                      std::size_t close) {
  if (colon != kNone) {
    rule.hasCallees = true;
    rule.callees = ParsePatterns(p, from, colon, "missing callees");
    from = colon + 1;
  }
  if (p.error) return;
  rule.terminals = ParseTerminals(p, from, close);
  if (!p.error && rule.terminals.empty()) p.Fail(close, "missing terminal");
}

void ReadInboundRule(Parser& p, InboundRule& rule, std::size_t from, std::size_t colon,
                     std::size_t close) {
  if (colon != kNone) {
    while (!p.error) {
      std::size_t comma = FindTopLevel(p.text, from, colon, ',');
      std::size_t stop = comma == kNone ? colon : comma;
      std::size_t arrow = FindTopLevel(p.text, from, stop, '>');
      Peering peering;
      peering.callers = ParsePatterns(p, from, arrow == kNone ? stop : arrow, "missing callers");
      if (arrow != kNone && !p.error) {
        peering.hasCallees = true;
        peering.callees = ParsePatterns(p, arrow + 1, stop, "missing callees");
      }
      if (p.keep) rule.peerings.push_back(std::move(peering));
      if (comma == kNone) break;
      from = comma + 1;
    }
    from = colon + 1;
  }
  if (p.error) return;
  rule.terminals = ParseTerminals(p, from, close);
  if (!p.error && rule.terminals.size() > kMaxInboundTerminals) {
    p.Fail(rule.terminals[kMaxInboundTerminals].position, "more than four terminals");
  }
}

}  // namespace

Parsed<std::vector<OutboundRule>> ParseOutboundRoute(std::string_view text,
                                                     const LabelSet* labels) {
  return ParseRoute<OutboundRule>(text, labels, true, ReadOutboundRule);
}

Parsed<std::vector<InboundRule>> ParseInboundRoute(std::string_view text, const LabelSet* labels) {
  return ParseRoute<InboundRule>(text, labels, true, ReadInboundRule);
}

std::optional<SyntaxError> OutboundRouteFault(std::string_view text, const LabelSet* labels) {
  return ParseRoute<OutboundRule>(text, labels, false, ReadOutboundRule).error;
}

std::optional<SyntaxError> InboundRouteFault(std::string_view text, const LabelSet* labels) {
  return ParseRoute<InboundRule>(text, labels, false, ReadInboundRule).error;
}

Parsed<std::vector<Terminal>> ParseTerminalList(std::string_view text) {
  Parser p = Parser::Of(text, nullptr);
  Parsed<std::vector<Terminal>> result;
  result.value = ParseTerminals(p, 0, text.size());
  result.error = p.error;
  return result;
}

}  // namespace routelark::dialplan
