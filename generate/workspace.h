// What one generation run builds: the plans of the phone ports and trunks,
// the auto attendant, OBiTALK and user digit map texts, and the warnings.
// A workspace lives for one run only.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "generate/typed_spans.h"
#include "generate/warning_list.h"
#include "model/catalogue.h"
#include "model/configuration.h"

namespace routelark {

struct PortPlan {
  std::string PrimaryLine;
  std::string DigitMap = "(";
  std::string OutboundCallRoute;
};

struct TrunkPlan {
  int Used = 0;
  std::string ServProvProfile;  // "A".."D" for SP1..SP4, else empty
  std::string InboundCallRoute;
  std::string DigitMap;
};

// A part of a text as a view; a string literal's length is known without
// counting.
template <std::size_t N>
constexpr std::string_view PartView(const char (&literal)[N]) {
  return {literal, N - 1};
}
constexpr std::string_view PartView(std::string_view text) { return text; }

// Adds one complete warning line made of the pieces, after those the rules
// added before.
template <typename... Pieces>
void AddWarning(WarningList& warnings, const Pieces&... pieces) {
  warnings.Add(PartView(pieces)...);
}

struct GenerationWorkspace {
  // Entry 0 is PH1, entry 1 PH2; only the ports of the model are filled.
  std::array<PortPlan, kPortCount> PortPlans;
  std::array<TrunkPlan, kTrunkCount> TrunkPlans;
  std::string AutoAttendantDigitMap = "(";
  std::string AutoAttendantOutboundCallRoute;
  std::string P2PInboundCallRoute;
  std::vector<std::string> SpeedDials;  // entries "slot=number"
  std::string TocDigitMap;
  std::string TscDigitMap;
  std::string P2pDigitMap;
  WarningList Warnings;
  TypedSpans Spans;  // where the values of settings stand in the texts above
};

// The text of the workspace that a span refers to.
std::string_view WorkspaceText(const GenerationWorkspace& ws, TextRef text);

// A flag counts as set only when it is exactly 1.
inline bool IsSet(Flag flag) { return flag == 1; }

// Appends texts of any string kind to `text`, growing it at most once. No
// part may lie inside `text` itself; char arrays must be string literals.
template <typename... Parts>
void Append(std::string& text, const Parts&... parts) {
  const std::string_view views[] = {PartView(parts)...};
  std::size_t size = text.size();
  for (std::string_view view : views) size += view.size();
  if (size > text.capacity()) text.reserve(std::max(size, 2 * text.capacity()));
  for (std::string_view view : views) text.append(view);
}

// Joins texts of any string kind into one new text.
template <typename... Parts>
std::string Concat(const Parts&... parts) {
  std::string text;
  Append(text, parts...);
  return text;
}

// Calls visit(field) for each non-empty field of a bar list in order ("a||b|"
// gives "a", "b"), untrimmed; the fields lie inside `text`.
template <typename Visit>
void ForEachListField(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) bar = text.size();
    if (bar > start) visit(text.substr(start, bar - start));
    start = bar + 1;
  }
}

// The same fields as a list.
std::vector<std::string_view> SplitList(std::string_view text);

// Where a field that SplitList (or SplitSlotEntry) found starts in its text.
inline std::size_t OffsetIn(std::string_view text, std::string_view field) {
  return static_cast<std::size_t>(field.data() - text.data());
}

// Removes the whole run of `separator` at the end of the text.
void DropTrailing(std::string& text, char separator);

// A numbered entry "slot=number": the slot is the text before the first
// "=", the number the text between the first and second "=" (empty when
// the entry has no "=").
struct SlotEntry {
  std::string_view slot;
  std::string_view number;
};
SlotEntry SplitSlotEntry(std::string_view entry);

}  // namespace routelark
