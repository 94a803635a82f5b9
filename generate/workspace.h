// SPDX-License-Identifier: Apache-2.0
// What one generation run builds: the plans of the phone ports and trunks,
// the auto attendant, OBiTALK and user digit map texts, and the warnings.
// A workspace lives for one run only.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "generate/text_append.h"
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

// Appends each non-empty field of a bar list that take(field, at) accepts,
// followed by `separator`; `at` is where the field will stand in `text`,
// which `take` must leave alone. The text grows once for the whole list
// and is cut back to what was written.
template <typename Take>
void AppendListFields(std::string& text, std::string_view list, char separator, Take&& take) {
  std::size_t at = text.size();
  // Every field but the last is followed by a bar in the list already.
  text.resize(at + list.size() + 1);
  char* const bytes = text.data();
  ForEachListField(list, [&](std::string_view field) {
    if (!take(field, at)) return;
    CopyBytes(bytes + at, field.data(), field.size());
    at += field.size();
    bytes[at++] = separator;
  });
  text.resize(at);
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
