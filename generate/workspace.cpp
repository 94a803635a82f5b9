// SPDX-License-Identifier: Apache-2.0
#include "generate/workspace.h"

namespace routelark {

// The result views the workspace's own string, so changing that text can invalidate it. The index
// is read only for port and trunk texts and must be within their arrays.
std::string_view WorkspaceText(const GenerationWorkspace& ws, TextRef text) {
  switch (text.kind) {
    case TextKind::PortDigitMap:
      return ws.PortPlans[text.index].DigitMap;
    case TextKind::PortOutboundCallRoute:
      return ws.PortPlans[text.index].OutboundCallRoute;
    case TextKind::AutoAttendantDigitMap:
      return ws.AutoAttendantDigitMap;
    case TextKind::AutoAttendantOutboundCallRoute:
      return ws.AutoAttendantOutboundCallRoute;
    case TextKind::TrunkDigitMap:
      return ws.TrunkPlans[text.index].DigitMap;
    case TextKind::TrunkInboundCallRoute:
      return ws.TrunkPlans[text.index].InboundCallRoute;
    case TextKind::P2PInboundCallRoute:
      return ws.P2PInboundCallRoute;
    case TextKind::TocDigitMap:
      return ws.TocDigitMap;
    case TextKind::TscDigitMap:
      return ws.TscDigitMap;
    case TextKind::P2pDigitMap:
      return ws.P2pDigitMap;
  }
  return {};
}

// The fields are views into the text, which must outlive them; OffsetIn depends on this.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> fields;
  ForEachListField(text, [&fields](std::string_view field) { fields.push_back(field); });
  return fields;
}

void DropTrailing(std::string& text, char separator) {
  std::size_t keep = text.find_last_not_of(separator);
  // "(a||" is cut to "(a". A text of nothing but separators finds no character to keep and is
  // emptied.
  text.erase(keep == std::string::npos ? 0 : keep + 1);
}

SlotEntry SplitSlotEntry(std::string_view entry) {
  std::size_t first = entry.find('=');
  if (first == std::string_view::npos) return {entry, {}};
  std::string_view rest = entry.substr(first + 1);
  // "3=555=x" gives slot "3" and number "555". Without a second "=", find returns npos and substr
  // takes everything that is left.
  return {entry.substr(0, first), rest.substr(0, rest.find('='))};
}

}  // namespace routelark
