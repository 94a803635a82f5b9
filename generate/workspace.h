// What one generation run builds: the plans of the phone ports and trunks,
// the auto attendant, OBiTALK and user digit map texts, and the warnings.
// A workspace lives for one run only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "generate/typed_spans.h"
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

// Complete warning lines in the order the rules added them.
using WarningList = std::vector<std::string>;

inline void AddWarning(WarningList& warnings, std::string line) {
  warnings.push_back(std::move(line));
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

// Joins texts of any string kind into one new text.
template <typename... Parts>
std::string Concat(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

// The non-empty fields of a bar list ("a||b|" gives "a", "b"), untrimmed.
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
