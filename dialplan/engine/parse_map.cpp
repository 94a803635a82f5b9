// SPDX-License-Identifier: Apache-2.0
// Digit-map rules: literals, quotes, x, X, @, sets, timers, second dial
// tones, replacements, references and nested alternatives.
#include <array>

#include "dialplan/engine/parser.h"

namespace routelark::dialplan {
namespace {

// Reads digit-map text into Rule and Element trees by recursive descent. An entry point sets up a
// Parser, which holds the reading position and the first error, and control passes from
// ParseAlternatives through ParseRule and ParseElement to ParseAtom, which picks the reader for
// one element; a nested group leads back to ParseAlternatives. A reader that fails records the
// error and returns false, and the loops above it stop. With p.keep off, the same walk looks only
// for the first fault and builds no result. NamedLabels works on finished trees instead and
// collects the labels they refer to.
CharSet Digits() {
  CharSet set;
  for (char c = '0'; c <= '9'; ++c) set.set(static_cast<unsigned char>(c));
  return set;
}

CharSet DigitsAndStar() {
  CharSet set = Digits();
  set.set('*');
  return set;
}

// '@': a letter, a digit or any other character except '#'.
CharSet AnyButHash() {
  CharSet set;
  set.set();
  set.reset('#');
  return set;
}

// The letters m, s and x are left out in both cases. X and x are digit classes, S is the timer and
// M marks a reference after "("; a bare m, s or M ends up as an unknown element, so these letters
// must be quoted to be taken literally.
constexpr bool IsLiteralChar(char c) {
  if (IsAsciiDigit(c)) return true;
  if (c == '*' || c == '#' || c == '+' || c == '-') return true;
  if (!IsAsciiLetter(c)) return false;
  return c != 'm' && c != 'M' && c != 's' && c != 'S' && c != 'x' && c != 'X';
}

bool IsLabelChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }

std::string Shown(char c) { return std::string("'") + c + "'"; }

bool ParseElement(Parser& p, std::vector<Element>& out, bool insideReplace);

// The whole quote becomes one Literal, so a repeat mark after it covers all of its text. Peek and
// Advance skip blanks here too: 'a b' gives the text "ab".
bool ParseQuote(Parser& p, Element& el) {
  p.Advance();
  el.kind = ElementKind::Literal;
  while (!p.AtEnd() && p.Peek() != '\'') {
    if (p.keep) el.text += p.Peek();
    p.Advance();
  }
  if (p.AtEnd()) return p.Fail(el.position, "unterminated quote");
  p.Advance();
  return true;
}

bool ParseSet(Parser& p, Element& el) {
  p.Advance();
  el.kind = ElementKind::Class;
  bool complement = false;
  // Only a "^" in first place complements; later it is an ordinary member.
  if (p.Peek() == '^') {
    complement = true;
    p.Advance();
  }
  bool any = false;
  while (!p.AtEnd() && p.Peek() != ']') {
    char c = p.Peek();
    p.Advance();
    any = true;
    if (c == 'x') {
      el.chars |= Digits();
    } else if (c == 'X') {
      el.chars |= DigitsAndStar();
    } else if (c == '@') {
      el.chars |= AnyButHash();
    } else if (p.Peek() == '-' && p.pos + 1 < p.end && p.text[p.pos + 1] != ']') {
      // In "[2-5]", c is '2' and last becomes '5', so 2, 3, 4 and 5 are set. A "-" directly before
      // "]" does not come here but is a member itself, as in "[1-]".
      std::size_t dash = p.Here();
      p.Advance();
      char last = p.Peek();
      p.Advance();
      if (static_cast<unsigned char>(last) < static_cast<unsigned char>(c)) {
        return p.Fail(dash, "range runs backwards");
      }
      // The counter is an int because an unsigned char would wrap after 255, and a range ending
      // there would never finish.
      for (int k = static_cast<unsigned char>(c); k <= static_cast<unsigned char>(last); ++k) {
        el.chars.set(static_cast<std::size_t>(k));
      }
    } else {
      el.chars.set(static_cast<unsigned char>(c));
    }
  }
  if (p.AtEnd()) return p.Fail(el.position, "unterminated set");
  // This also refuses "[^]", which has no members to complement.
  if (!any) return p.Fail(el.position, "empty set");
  p.Advance();
  // Flipping has to wait until the members are complete: "[^x]" first gathers the ten digits and
  // then becomes everything else, "#" included.
  if (complement) el.chars.flip();
  return true;
}

// "<elements:literals>", "<literals>" or "<:literals>".
// Where the element is not kept, neither are the texts read into it, but
// for a label, which is looked up.
bool ParseReplace(Parser& p, Element& el, bool insideReplace) {
  if (insideReplace) return p.Fail(el.position, "a replacement inside a replacement");
  el.kind = ElementKind::Replace;
  // Looks ahead for whichever comes first, ":" or ">", to tell the forms apart. "<9:1>" stops at
  // the colon, so 9 is read as an element and 1 as text; "<911>" stops at ">", so all of 911 is
  // text and el.inner stays empty.
  std::size_t scan = el.position + 1;
  while (scan < p.end && p.text[scan] != ':' && p.text[scan] != '>') ++scan;
  if (scan >= p.end) return p.Fail(el.position, "unterminated <");
  p.Advance();
  bool inner = false;  // el.inner may not be kept
  if (p.text[scan] == ':') {
    while (p.Here() < scan) {
      if (!ParseElement(p, el.inner, true)) return false;
      inner = true;
    }
    p.Advance();  // the ':'
  }
  bool text = false;  // el.text may not be kept either
  while (!p.AtEnd() && p.Peek() != '>') {
    if (p.Peek() == '<' || p.Peek() == '\'') {
      return p.Fail(p.Here(), "unexpected " + Shown(p.Peek()) + " in replacement text");
    }
    if (p.keep) el.text += p.Peek();
    text = true;
    p.Advance();
  }
  if (p.AtEnd()) return p.Fail(el.position, "unterminated <");
  p.Advance();
  // One side is enough: "<9:>" and "<:9>" both pass, while "<:>" and "<>" fail.
  if (!inner && !text) return p.Fail(el.position, "empty <:>");
  return true;
}

// ParseGroup has already taken the "(", so el.position points at it and the label must run up to
// the ")". Anything else, as in "(Mabc|1)", is an error: a reference stands alone in its
// parentheses.
bool ParseReference(Parser& p, Element& el) {
  p.Advance();  // 'M'
  el.kind = ElementKind::Ref;
  while (!p.AtEnd() && IsLabelChar(p.Peek())) {
    el.text += p.Peek();
    p.Advance();
  }
  if (p.AtEnd()) return p.Fail(el.position, "unbalanced parenthesis");
  if (p.Peek() != ')') return p.Fail(p.Here(), "unexpected " + Shown(p.Peek()) + " in a label");
  if (el.text.empty()) return p.Fail(el.position, "missing label");
  p.Advance();
  // Without a label set, references are accepted unchecked.
  if (p.labels && !p.labels->contains(el.text)) {
    return p.Fail(el.position, "undefined map '" + el.text + "'");
  }
  // Repeated labels are added each time; unlike NamedLabels, this does not drop duplicates.
  if (p.named) p.named->push_back(el.text);
  return true;
}

bool ParseGroup(Parser& p, Element& el) {
  p.Advance();  // '('
  if (p.Peek() == 'M') return ParseReference(p, el);
  el.kind = ElementKind::Group;
  el.alternatives = ParseAlternatives(p, true);
  if (p.error) return false;
  // ParseAlternatives leaves the ")" unread, so its caller has to check for it and step over it.
  if (p.Peek() != ')') return p.Fail(el.position, "unbalanced parenthesis");
  p.Advance();
  return true;
}

// "{t=tone}".
bool ParseTone(Parser& p, Element& el) {
  p.Advance();
  el.kind = ElementKind::Tone;
  if (p.Peek() != 't') return p.Fail(el.position, "expected {t=tone}");
  p.Advance();
  if (p.Peek() != '=') return p.Fail(el.position, "expected {t=tone}");
  p.Advance();
  while (!p.AtEnd() && p.Peek() != '}') {
    if (p.keep) el.text += p.Peek();
    p.Advance();
  }
  if (p.AtEnd()) return p.Fail(el.position, "unterminated {");
  p.Advance();
  return true;
}

// The first character alone decides the kind. Each unquoted literal character is an element of its
// own, so in "91?" the mark applies to the 1 only.
bool ParseAtom(Parser& p, Element& el, bool insideReplace) {
  char c = p.Peek();
  if (IsLiteralChar(c)) {
    el.kind = ElementKind::Literal;
    el.text.push_back(c);
    p.Advance();
    return true;
  }
  switch (c) {
    case '\'':
      return ParseQuote(p, el);
    case 'x':
    case 'X':
    case '@':
      el.kind = ElementKind::Class;
      el.chars = c == 'x' ? Digits() : c == 'X' ? DigitsAndStar() : AnyButHash();
      p.Advance();
      return true;
    case '[':
      return ParseSet(p, el);
    case 'S':
      // A timer takes at most one digit and defaults to 1: "S3" is 3 seconds, and "S10" is a timer
      // of 1 followed by the literal 0.
      el.kind = ElementKind::Timer;
      el.seconds = 1;
      p.Advance();
      if (IsAsciiDigit(p.Peek())) {
        el.seconds = p.Peek() - '0';
        p.Advance();
      }
      return true;
    case '<':
      return ParseReplace(p, el, insideReplace);
    case '(':
      return ParseGroup(p, el);
    case '{':
      return ParseTone(p, el);
    // A second mark also lands here, since ReadElement takes only one: in "1.?" the "?" is
    // refused.
    case '.':
    case '?':
      return p.Fail(el.position, "nothing to repeat before " + Shown(c));
    case '!':
      return p.Fail(el.position, "'!' only begins a rule");
    case ')':
      return p.Fail(el.position, "unbalanced parenthesis");
    default:
      return p.Fail(el.position, "unknown element " + Shown(c));
  }
}

// A literal character, x, X or @, each optionally repeated, cannot fail:
// where the element is not kept it is only stepped over.
constexpr bool IsSimpleChar(char c) { return IsLiteralChar(c) || c == 'x' || c == 'X' || c == '@'; }
constexpr std::array<bool, 256> kSimple = [] {
  std::array<bool, 256> simple{};
  for (int c = 0; c < 256; ++c)
    simple[static_cast<std::size_t>(c)] = IsSimpleChar(static_cast<char>(c));
  return simple;
}();

// Returns false without consuming a character when the element needs a full read. ParseRule has
// already passed simple runs, so this mainly serves the elements inside a replacement.
bool SkipSimpleElement(Parser& p) {
  if (!IsSimpleChar(p.Peek())) return false;
  p.Advance();
  const char after = p.Peek();
  if (after == '.' || after == '?') p.Advance();
  return true;
}

// Steps over the simple elements from the reading position on, as many
// SkipSimpleElement calls would, in one pass over the bytes.
void SkipSimpleRun(Parser& p) {
  const std::string_view text = p.text;
  std::size_t i = p.pos;
  auto blanks = [&](std::size_t at) {
    while (p.blanks && at < p.end && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
  };
  while ((i = blanks(i)) < p.end && kSimple[static_cast<unsigned char>(text[i])]) {
    // The consumed mark stops right after a character that was taken, never after blanks. In "12
    // ?|" it goes to 1, then 2, then 4 once the "?" is found past the blank.
    p.consumed = ++i;
    const std::size_t after = blanks(i);
    if (after < p.end && (text[after] == '.' || text[after] == '?')) p.consumed = i = after + 1;
  }
  p.pos = i;
}

bool ReadElement(Parser& p, Element& el, bool insideReplace) {
  el.position = p.Here();
  if (!ParseAtom(p, el, insideReplace)) return false;
  char c = p.Peek();
  if (c == '.' || c == '?') {
    // Timers and tones take no keys, so there is nothing to repeat; groups, references and
    // replacements may carry a mark.
    if (el.kind == ElementKind::Timer || el.kind == ElementKind::Tone) {
      return p.Fail(p.Here(), "nothing to repeat before " + Shown(c));
    }
    el.repeat = c;
    p.Advance();
  }
  return true;
}

// A kept element is read where it stays; one that does not read is not kept.
bool ParseElement(Parser& p, std::vector<Element>& out, bool insideReplace) {
  if (!p.keep) {
    if (SkipSimpleElement(p)) return true;
    Element el;
    return ReadElement(p, el, insideReplace);
  }
  // The reference from emplace_back stays valid during the read because nested elements go into
  // the new element's own vectors, not into `out`.
  if (ReadElement(p, out.emplace_back(), insideReplace)) return true;
  out.pop_back();
  return false;
}

// The rule covers the text from position up to end, without trailing blanks: in "(1| 2 )" the
// second rule has position 4 and end 5. An empty rule has both equal. A failure shows only in
// p.error.
Rule ParseRule(Parser& p, bool closeable) {
  Rule rule;
  rule.position = p.Here();
  rule.end = rule.position;
  if (p.Peek() == '!') {
    rule.barred = true;
    p.Advance();
    rule.end = p.consumed;
  }
  // Most rules hold a few elements: room for them at once spares the
  // moves of growing one at a time.
  if (p.keep) rule.elements.reserve(4);
  while (true) {
    if (!p.keep) SkipSimpleRun(p);  // the rule itself is not kept either
    // When no parenthesis is open, a ")" does not end the rule but goes on to ParseAtom, which
    // reports it as unbalanced.
    if (p.AtEnd() || p.Peek() == '|' || (closeable && p.Peek() == ')')) break;
    if (!ParseElement(p, rule.elements, false)) break;
    rule.end = p.consumed;
  }
  return rule;
}

}  // namespace

// Empty rules count: "1||2" gives three rules and an empty text gives one. A rule cut short by an
// error is kept as well, so callers must look at p.error.
std::vector<Rule> ParseAlternatives(Parser& p, bool closeable) {
  std::vector<Rule> rules;
  while (true) {
    Rule rule = ParseRule(p, closeable);
    if (p.keep) rules.push_back(std::move(rule));
    if (p.error || p.Peek() != '|') break;
    p.Advance();
  }
  return rules;
}

namespace {

// "(rule|...)" as a whole text.
std::vector<Rule> ReadDigitMap(Parser& p) {
  std::vector<Rule> rules;
  if (p.RefuseTooLong()) return rules;
  std::size_t open = p.Here();
  if (p.AtEnd()) {
    p.Fail(open, "empty digit map");
  } else if (p.Peek() != '(') {
    p.Fail(open, "a digit map begins with (");
  } else {
    p.Advance();
    rules = ParseAlternatives(p, true);
    if (!p.error && p.Peek() != ')') p.Fail(open, "unbalanced parenthesis");
    if (!p.error) p.Advance();
    // Blanks after the closing parenthesis are accepted, since AtEnd skips them.
    if (!p.error && !p.AtEnd()) {
      p.Fail(p.Here(), p.Peek() == ')' ? "unbalanced parenthesis" : "text after the closing )");
    }
  }
  return rules;
}

std::vector<Rule> ReadRuleList(Parser& p) {
  if (p.RefuseTooLong()) return {};
  return ParseAlternatives(p, false);
}

}  // namespace

Parsed<DigitMap> ParseDigitMap(std::string_view text, const LabelSet* labels) {
  Parser p = Parser::Of(text, labels);
  Parsed<DigitMap> result;
  result.value.rules = ReadDigitMap(p);
  // The rules read before a fault stay in the result beside the error.
  result.error = p.error;
  return result;
}

Parsed<DigitMap> ParseRuleList(std::string_view text, const LabelSet* labels) {
  Parser p = Parser::Of(text, labels);
  Parsed<DigitMap> result;
  result.value.rules = ReadRuleList(p);
  result.error = p.error;
  return result;
}

std::optional<SyntaxError> DigitMapFault(std::string_view text, const LabelSet* labels,
                                         std::vector<std::string>* named) {
  Parser p = Parser::Of(text, labels);
  p.keep = false;
  // Labels are gathered in reading order up to the first fault; a null pointer gathers none.
  p.named = named;
  ReadDigitMap(p);
  return p.error;
}

std::optional<SyntaxError> RuleListFault(std::string_view text, const LabelSet* labels) {
  Parser p = Parser::Of(text, labels);
  p.keep = false;
  ReadRuleList(p);
  return p.error;
}

namespace {

// Walks the tree depth first through the two Add overloads, so labels come out in order of first
// appearance. Only the given rules are walked, not the maps they refer to.
struct Named {
  std::vector<std::string> labels;
  LabelSet seen;

  void Add(const std::vector<Rule>& rules) {
    for (const Rule& rule : rules) Add(rule.elements);
  }
  void Add(const std::vector<Element>& elements) {
    for (const Element& el : elements) {
      if (el.kind == ElementKind::Ref && seen.insert(el.text).second) labels.push_back(el.text);
      Add(el.inner);
      Add(el.alternatives);
    }
  }
};

}  // namespace

std::vector<std::string> NamedLabels(const std::vector<Rule>& rules) {
  Named named;
  named.Add(rules);
  // The move is needed because returning a member of a local object would otherwise copy it.
  return std::move(named.labels);
}

}  // namespace routelark::dialplan
