// SPDX-License-Identifier: Apache-2.0
// The 23 slots of a trunk page, in creation (and tab) order.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "ui/form/app_state.h"

namespace routelark::ui {

enum class TrunkSlotKind {
  Check,          // check box bound to a trunk flag
  ListField,      // bar list bound to a trunk string, cleaned on leaving
  AreaCodeField,  // digits-only area code, checked on leaving
  Button,         // opens the Rule Builder on the trunk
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
  EnablesNext,   // the control in the next slot is enabled exactly when this flag is 1
  DialingRules,  // ApplyDialingRules
};

struct TrunkSlot {
  TrunkSlotKind kind;
  std::string_view text;  // caption; the tool tip of the area code field
  int x, y, w, h;
  int key;  // trunk flag or trunk string
  TrunkPages pages;
  TrunkRule rule;               // run when the user changes the control, and once its page is built
  std::string_view accessible;  // what a screen reader calls it; the caption when empty
  std::string_view help;        // a tool tip and accessible description for terms of the trade
};

extern const std::array<TrunkSlot, kTrunkSlotCount> kTrunkSlots;
// The slots in the order Tab and a screen reader go through them: row by
// row, left to right.
extern const std::array<int, kTrunkSlotCount> kTrunkReadingOrder;

// The slots by name, each named as its control after "SP1." (checked under
// the table).
// clang-format off
#define ROUTELARK_TRUNK_SLOTS(X)                                                                \
  X(ServiceCodesEnable) X(UserRulesEnable) X(UserRules) X(RuleBuilder) X(DirectAccessEnable)    \
  X(ElevenDigitDialingEnable) X(TenDigitDialingEnable) X(TenDigitAddOneEnable)                  \
  X(SevenDigitDialingEnable) X(SevenDigitAddAreaCodeEnable) X(SevenDigitAddAreaCode)            \
  X(SevenDigitAddOneEnable) X(InternationalDialingEnable) X(INUMDialingEnable)                  \
  X(SIPURIDialingEnable) X(IPDialingEnable) X(TrustedCallersEnable) X(TrustedCallers)           \
  X(ForkCallsToEnable) X(ForkCallsTo) X(ForkCallsToAAEnable) X(ForkCallsToPH1Enable)            \
  X(ForkCallsToPH2Enable)
ROUTELARK_KEYS(TrunkSlotId, kTrunkSlotNames, kTrunkSlotCount, ROUTELARK_TRUNK_SLOTS);
// clang-format on

// A check box of rule EnablesNext enables the control in the slot after it.
constexpr int SlotEnabledBy(int checkSlot) { return checkSlot + 1; }
constexpr int SlotEnabling(int slot) { return slot - 1; }

// The last of the controls that the dialing rules set or grey: on a page
// being built they run once it exists.
inline constexpr int kLastDialingSlot = TrunkSlotId::SevenDigitAddOneEnable;

bool TrunkPageHasSlot(int deviceModel, int trunk, int slot);

// "SP1.UserRules" and the like.
std::string TrunkSlotName(int trunk, int slot);

}  // namespace routelark::ui
