// SPDX-License-Identifier: Apache-2.0
#include "dialplan/questions/rule_rows.h"

#include <algorithm>
#include <array>

#include "dialplan/engine/syntax.h"

namespace routelark::dialplan {
namespace {

// Converts User Rules text to rows of plain fields and back, and derives from a row the number to
// dial and the result to expect. Reading guesses a row from a rule's shape, checks its fields,
// then accepts it if RowRule writes the same bytes; anything else becomes an AsWritten row holding
// the text. A change to what RowRule writes therefore needs a matching change in Guess, or
// existing rules stop reading as their kind. The name table is indexed by RowKind, so its order
// must follow the enum.
constexpr std::array<std::string_view, kRowKindCount> kKindNames = {
    "Send over this trunk", "Bar",          "Star code",  "Add a prefix",
    "Replace a prefix",     "Dial at once", "As written",
};

// Digits that fill an example number after its fixed part.
constexpr std::string_view kFiller = "5551234567890123456789012345678";
// Digits after a star code that goes before a number: a number of at least
// seven digits, the timer ending it.
constexpr std::string_view kAfterStarCode = "xxxxxxx.";
constexpr std::string_view kStarExampleNumber = "4155550123";
// A bar of any length ends dialing as soon as the prefix is dialed.
constexpr std::string_view kBarAnyLength = "S0";

// Plain ASCII digits, at least one. An "x" left inside a number, as in "9x3", fails here and so
// sends the rule to AsWritten.
bool Digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A Bar row's digits can be -1; without the clamp the cast would ask for a huge string.
std::string Xs(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), 'x'); }

// A count of 4 gives "5551". The clamp keeps a negative count from turning into a huge length and
// stops at the end of kFiller.
std::string Filler(int count) {
  return std::string(kFiller.substr(
      0, static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(kFiller.size())))));
}

// The run of x at the end of `text`, and what stands before it.
std::string_view TrailingXs(std::string_view text, int* count) {
  // "933xx" gives count 2 and returns "933"; text made of x alone returns an empty view, which
  // Digits later refuses.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == 'x') --end;
  *count = static_cast<int>(text.size() - end);
  return text.substr(0, end);
}

bool Strip(std::string_view& text, std::string_view start) {
  if (!text.starts_with(start)) return false;
  text.remove_prefix(start.size());
  return true;
}

bool StripEnd(std::string_view& text, std::string_view end) {
  if (!text.ends_with(end)) return false;
  text.remove_suffix(end.size());
  return true;
}

// "<a:b>" at the start: a and b, the rest left in `text`.
bool Replacement(std::string_view& text, std::string_view* from, std::string_view* to) {
  if (!text.starts_with('<')) return false;
  const std::size_t colon = text.find(':');
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return false;
  // A colon past the ">" belongs to what follows, so the whole inside counts as b, with a empty.
  // "<:933>" ends in the same fields as "<933>", and the byte comparison in ReadRule tells the two
  // apart.
  if (colon == std::string_view::npos || colon > close) {
    *from = {};
    *to = text.substr(1, close - 1);
  } else {
    *from = text.substr(1, colon - 1);
    *to = text.substr(colon + 1, close - colon - 1);
  }
  text.remove_prefix(close + 1);
  return true;
}

// The row of the kind the rule looks like; checked against RowRule after.
std::optional<RuleRow> Guess(std::string_view rule) {
  RuleRow row;
  std::string_view rest = rule;
  if (Strip(rest, "!")) {
    row.kind = RowKind::Bar;
    // "!900S0" is a bar of any length and "!900xxx" one with three more digits; -1 keeps the first
    // apart from "!900", where digits is 0.
    if (StripEnd(rest, kBarAnyLength)) {
      row.digits = -1;
    } else {
      rest = TrailingXs(rest, &row.digits);
    }
    row.number = std::string(rest);
    return row;
  }
  if (rest.starts_with('*')) {
    row.kind = RowKind::StarCode;
    row.beforeNumber = StripEnd(rest, kAfterStarCode);
    row.number = std::string(rest);
    return row;
  }
  std::string_view from, to;
  if (Replacement(rest, &from, &to)) {
    // Nothing but "S0" after the brackets makes a Service. For "<1:2>xxS0" the S0 is already
    // stripped when the test fails, but the row then writes back without it, so ReadRule keeps the
    // rule as written.
    if (StripEnd(rest, "S0") && rest.empty()) {
      row.kind = RowKind::Service;
      row.number = std::string(from);
      row.other = std::string(to);
      return row;
    }
    rest = TrailingXs(rest, &row.digits);
    if (!rest.empty()) return std::nullopt;
    row.kind = from.empty() ? RowKind::AddPrefix : RowKind::ReplacePrefix;
    row.number = std::string(from.empty() ? to : from);
    row.other = from.empty() ? std::string() : std::string(to);
    return row;
  }
  // "933S0" lands here with atOnce set, even when a Service row without other wrote it: the bytes
  // survive a round trip, the kind may not.
  row.kind = RowKind::SendOver;
  row.atOnce = StripEnd(rest, "S0");
  row.number = std::string(TrailingXs(rest, &row.digits));
  return row;
}

bool Valid(const RuleRow& row) {
  switch (row.kind) {
    case RowKind::SendOver:
    case RowKind::Bar:
      return Digits(row.number);
    case RowKind::StarCode:
      return row.number.size() > 1 && row.number[0] == '*' && Digits(row.number.substr(1));
    case RowKind::AddPrefix:
      // With no digits the number made by ExampleOf would be empty, since it leaves the prefix
      // out.
      return Digits(row.number) && row.digits > 0;
    case RowKind::ReplacePrefix:
      return Digits(row.number) && Digits(row.other);
    case RowKind::Service:
      return Digits(row.number) && (row.other.empty() || Digits(row.other));
    case RowKind::AsWritten:
      return true;
  }
  return false;
}

}  // namespace

std::string_view RowKindName(RowKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string RowRule(const RuleRow& row) {
  switch (row.kind) {
    case RowKind::SendOver:
      return row.number + Xs(row.digits) + (row.atOnce ? "S0" : "");
    case RowKind::Bar:
      // The sign is tested first because Xs turns -1 into nothing, and the any-length bar would
      // lose its S0.
      return "!" + row.number + (row.digits < 0 ? std::string(kBarAnyLength) : Xs(row.digits));
    case RowKind::StarCode:
      return row.number + (row.beforeNumber ? std::string(kAfterStarCode) : "");
    // The call route reads the rewritten number with the same map again,
    // so the number with its new prefix needs a rule of its own.
    case RowKind::AddPrefix:
      // Prefix 1408555 with 4 digits gives "<1408555>xxxx|1408555xxxx".
      return "<" + row.number + ">" + Xs(row.digits) + "|" + row.number + Xs(row.digits);
    case RowKind::ReplacePrefix:
      return "<" + row.number + ":" + row.other + ">" + Xs(row.digits) + "|" + row.other +
             Xs(row.digits);
    case RowKind::Service:
      return (row.other.empty() ? row.number : "<" + row.number + ":" + row.other + ">") + "S0";
    case RowKind::AsWritten:
      return row.text;
  }
  return row.text;
}

std::optional<std::string> PartnerRule(const RuleRow& row, std::string_view code) {
  switch (row.kind) {
    case RowKind::SendOver:
      // Number 1 with 10 digits and code "**2" gives "<:**2>1xxxxxxxxxx". When no digits follow
      // the number, S0 is written even if atOnce is false.
      return "<:" + std::string(code) + ">" + row.number + Xs(row.digits) +
             (row.atOnce || row.digits == 0 ? "S0" : "");
    case RowKind::Service:
      // The row's other plays no part here: the trunk's own rule makes that replacement once the
      // number reaches it.
      return "<:" + std::string(code) + ">" + row.number + "S0";
    default:
      return std::nullopt;
  }
}

RuleRow ReadRule(std::string_view rule) {
  // Guess sees the part before the first "|". The second rule of a prefix row is not parsed, but
  // must equal what RowRule derives from the first.
  std::optional<RuleRow> guess = Guess(rule.substr(0, rule.find('|')));
  if (guess && Valid(*guess) && RowRule(*guess) == rule) return *guess;
  RuleRow row;
  row.kind = RowKind::AsWritten;
  row.text = std::string(rule);
  return row;
}

std::vector<std::string> SplitRules(std::string_view text) {
  if (text.empty()) return {};
  const Parsed<DigitMap> parsed = ParseRuleList(text);
  if (parsed.error) return {std::string(text)};
  std::vector<std::string> rules;
  for (const Rule& rule : parsed.value.rules) {
    // Cut out of the text by the parser's offsets rather than rebuilt, so a rule keeps its bytes.
    rules.emplace_back(text.substr(rule.position, rule.end - rule.position));
  }
  return rules;
}

std::vector<RuleRow> ReadRows(std::string_view text) {
  std::vector<RuleRow> rows;
  const std::vector<std::string> rules = SplitRules(text);
  // A text that the split does not give back whole (spaces around a bar,
  // an empty rule) is kept as it stands.
  std::string joined;
  for (const std::string& rule : rules) joined += (joined.empty() ? "" : "|") + rule;
  if (joined != text) {
    RuleRow whole;
    whole.kind = RowKind::AsWritten;
    whole.text = std::string(text);
    return {whole};
  }
  for (std::size_t i = 0; i < rules.size(); ++i) {
    // A row of two rules, read as one when they stand together.
    if (i + 1 < rules.size()) {
      RuleRow pair = ReadRule(rules[i] + "|" + rules[i + 1]);
      // A pair that passes is an AddPrefix or ReplacePrefix row, the two kinds whose fields
      // RowRule writes as two rules.
      if (pair.kind != RowKind::AsWritten) {
        rows.push_back(std::move(pair));
        // The second rule is already part of the pair; without this step it would become a row of
        // its own and be written twice.
        ++i;
        continue;
      }
    }
    RuleRow row = ReadRule(rules[i]);
    // Half of a two-rule row, standing alone, is kept as written.
    if (RowRule(row).find('|') != std::string::npos) {
      row = RuleRow{};
      row.kind = RowKind::AsWritten;
      row.text = rules[i];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string WriteRows(const std::vector<RuleRow>& rows) {
  std::string text;
  for (const RuleRow& row : rows) {
    const std::string rule = RowRule(row);
    // A row with blank fields, such as a SendOver with no number and no digits, would otherwise
    // leave a stray bar.
    if (rule.empty() && row.kind != RowKind::AsWritten) continue;
    text += (text.empty() ? "" : "|") + rule;
  }
  return text;
}

std::string ExampleOf(const RuleRow& row) {
  if (!row.example.empty()) return row.example;
  switch (row.kind) {
    case RowKind::SendOver:
    case RowKind::ReplacePrefix:
      return row.number + Filler(row.digits);
    case RowKind::Bar:
      // Filler would return nothing for -1, so seven digits stand in: 900 is tried as 9005551234.
      return row.number + Filler(row.digits < 0 ? 7 : row.digits);
    case RowKind::StarCode:
      return row.number + (row.beforeNumber ? std::string(kStarExampleNumber) : "");
    case RowKind::AddPrefix:
      // The prefix is left out because the rule adds it: with 4 digits the call dials 5551, and
      // ExpectationOf puts the prefix in front.
      return Filler(row.digits);
    case RowKind::Service:
      return row.number;
    case RowKind::AsWritten:
      return {};
  }
  return {};
}

std::optional<RowExpectation> ExpectationOf(const RuleRow& row, std::string_view example) {
  RowExpectation expected;
  // Unless a kind below rewrites it, the trunk should receive the number as dialed, a star code
  // included.
  expected.number = std::string(example);
  switch (row.kind) {
    case RowKind::SendOver:
      expected.atOnce = row.atOnce;
      return expected;
    case RowKind::Bar:
      expected.barred = true;
      return expected;
    case RowKind::StarCode:
      return expected;
    case RowKind::AddPrefix:
      expected.number = row.number + std::string(example);
      return expected;
    case RowKind::ReplacePrefix:
      // A row's own example may lack the prefix, and is then expected unchanged. With 0 replaced
      // by 1408555, 05551 is expected as 14085555551.
      if (example.starts_with(row.number)) {
        expected.number = row.other + std::string(example.substr(row.number.size()));
      }
      return expected;
    case RowKind::Service:
      expected.atOnce = true;
      // The whole number is replaced, unlike ReplacePrefix, which keeps the digits after the
      // prefix.
      if (!row.other.empty()) expected.number = row.other;
      return expected;
    case RowKind::AsWritten:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace routelark::dialplan
