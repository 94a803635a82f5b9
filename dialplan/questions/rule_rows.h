// SPDX-License-Identifier: Apache-2.0
// A trunk's User Rules as rows of plain fields, one kind of rule per row,
// and back: each kind writes one rule on its own trunk, and a number sent
// over this trunk from a port whose primary line is another one takes a
// second rule there, which rewrites it to this trunk's access code at once
// (933 over SP2 from a port on SP1: `<:**2>933S0` in SP1's User Rules,
// `933` in SP2's). A rule that is not written as a row would write it is a
// row "as written", so reading and writing back changes no byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routelark::dialplan {

enum class RowKind {
  SendOver,       // a number, or a prefix and a count of digits after it
  Bar,            // numbers that start with a prefix, of a length or any length
  StarCode,       // a provider's star code, alone or before a number
  AddPrefix,      // numbers of `digits` digits get `number` in front
  ReplacePrefix,  // a leading `number` becomes `other`, `digits` digits after it
  Service,        // a number dialed at once, optionally sent as `other`
  AsWritten,      // any rule, in `text`
};
inline constexpr int kRowKindCount = 7;

struct RuleRow {
  RowKind kind = RowKind::SendOver;
  std::string number;   // the number, prefix or star code
  std::string other;    // ReplacePrefix: what replaces the prefix; Service: sent as ("": itself)
  int digits = 0;       // digits after the number; Bar: -1 for any length
  bool atOnce = false;  // SendOver: dialed without waiting for a timer
  bool beforeNumber = false;  // StarCode: followed by a number
  std::string text;           // AsWritten: the rule
  std::string example;  // the number the row's test calls dial; "" for the one ExampleOf gives
  bool operator==(const RuleRow&) const = default;
};

// "Send over this trunk", "Bar", ...
std::string_view RowKindName(RowKind kind);

// The rule a row writes on its own trunk.
std::string RowRule(const RuleRow& row);
// The rule a port whose primary line is another trunk needs, `code` being
// this trunk's access code there ("**2"); nothing for kinds that need none.
std::optional<std::string> PartnerRule(const RuleRow& row, std::string_view code);

// The row a rule reads as: of its kind when the row writes it back byte for
// byte, else as written.
RuleRow ReadRule(std::string_view rule);
// Every rule of a User Rules text; a text that does not read as rules is
// one row as written.
std::vector<RuleRow> ReadRows(std::string_view text);
std::string WriteRows(const std::vector<RuleRow>& rows);
// The rules of a User Rules text as written, split where the adapter
// splits them; the whole text when it does not read.
std::vector<std::string> SplitRules(std::string_view text);

// The number a row's test calls dial: the row's own example, else one made
// from its fields ("" for a rule as written: the tester finds one).
std::string ExampleOf(const RuleRow& row);

// What a test call of the row must end in.
struct RowExpectation {
  bool barred = false;
  std::string number;   // the number the trunk receives
  bool atOnce = false;  // dialing ends without a timer running out
};
// Nothing for a rule as written, whose meaning is its own.
std::optional<RowExpectation> ExpectationOf(const RuleRow& row, std::string_view example);

}  // namespace routelark::dialplan
