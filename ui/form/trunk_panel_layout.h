// The 22 slots of a trunk page, in creation (and tab) order.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/form/app_state.h"

namespace routelark::ui {

enum class TrunkSlotKind {
  Check,          // check box bound to a trunk flag
  ListField,      // bar list bound to a trunk string, cleaned on leaving
  AreaCodeField,  // digits-only area code, checked on leaving
};

// Which pages have the slot.
enum class TrunkPages {
  All,
  LineOnly,        // LINE
  Inbound,         // every trunk but the voice gateways
  InboundTwoPort,  // the same, on two-port models only
};

enum class TrunkRule {
  None,
  EnablesNext,      // the control in the next slot is enabled exactly when this flag is 1
  DialingRules,     // ApplyDialingRules
};

struct TrunkSlot {
  TrunkSlotKind kind;
  std::string_view text;  // caption; the tool tip of the area code field
  int x, y, w, h;
  int key;  // trunk flag or trunk string
  TrunkPages pages;
  TrunkRule rule;  // run when the user changes the control, and once its page is built
  std::string_view accessible;  // what a screen reader calls it; the caption when empty
  std::string_view help;        // a tool tip and accessible description for terms of the trade
};

extern const std::array<TrunkSlot, kTrunkSlotCount> kTrunkSlots;

bool TrunkPageHasSlot(int deviceModel, int trunk, int slot);

// "SP1.UserRules" and the like.
std::string TrunkSlotName(int trunk, int slot);

}  // namespace routelark::ui
