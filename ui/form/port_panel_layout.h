// SPDX-License-Identifier: Apache-2.0
// The 43 slots of a phone-port page, in creation (and tab) order.
#pragma once

#include <array>
#include <string_view>

#include "model/catalogue.h"
#include "model/form_choices.h"
#include "ui/form/app_state.h"

namespace routelark::ui {

enum class PortSlotKind {
  TrunkCheck,  // check box of trunk # (slot = trunk index), bound to that port flag
  Label,
  Check,        // check box bound to a port flag
  Choice,       // combo box bound to a port string
  NumberField,  // digits-only "Redirect To:" field bound to a port string
};

// The enabling rule a slot belongs to.
enum class PortRule { None, PrimaryLine, SecondDialTone, NineOneOne, FourOneOne, Redirect };

struct PortSlot {
  PortSlotKind kind;
  std::string_view text;        // caption; the tool tip of a number field
  int x, y, w, h;               // x of trunk check boxes depends on the model
  int key;                      // port flag or port string; -1 for labels
  TrunkItems items;             // with Choice
  PortRule onChange;            // rule run when the user changes the control
  PortRule afterBuild;          // rule run once the control exists
  std::string_view name;        // object name after "PH1."; key text when empty
  std::string_view accessible;  // what a screen reader calls it; the caption when empty
  std::string_view help;        // a tool tip and accessible description for terms of the trade
};

extern const std::array<PortSlot, kPortSlotCount> kPortSlots;
// The slots in the order Tab and a screen reader go through them: row by
// row, left to right.
extern const std::array<int, kPortSlotCount> kPortReadingOrder;

// The slots by name, each named as its control after "PH1." (checked under
// the table).
// clang-format off
#define ROUTELARK_PORT_SLOTS(X)                                                                  \
  X(SP1Enable) X(SP2Enable) X(SP3Enable) X(SP4Enable) X(BT1Enable) X(BT2Enable) X(VG3Enable)      \
  X(VG4Enable) X(VG6Enable) X(VG7Enable) X(LINEEnable) X(PrimaryLineLabel) X(PrimaryLine)        \
  X(SecondDialToneEnable) X(SecondDialTone) X(NineOneOneEnable) X(NineOneOneTrunkLabel)          \
  X(NineOneOneTrunk) X(NineOneOneRedirectEnable) X(NineOneOneRedirectTo) X(FourOneOneEnable)     \
  X(FourOneOneTrunkLabel) X(FourOneOneTrunk) X(FourOneOneRedirectEnable) X(FourOneOneRedirectTo) \
  X(AutoAttendantEnable) X(ConfigurationEnable) X(AdHocGatewayEnable) X(SpeedDialEnable)         \
  X(InternationalRedirectEnable) X(InternationalRedirectTrunk) X(ElevenDigitRedirectEnable)      \
  X(ElevenDigitRedirectTrunk) X(TenDigitRedirectEnable) X(TenDigitRedirectTrunk)                 \
  X(SevenDigitRedirectEnable) X(SevenDigitRedirectTrunk) X(TollFreeRedirectEnable)               \
  X(TollFreeRedirectTrunk) X(INUMRedirectEnable) X(INUMRedirectTrunk) X(SIPURIRedirectEnable)    \
  X(SIPURIRedirectTrunk)
ROUTELARK_KEYS(PortSlotId, kPortSlotNames, kPortSlotCount, ROUTELARK_PORT_SLOTS);
// clang-format on

// The first eleven slots are the trunks' check boxes in trunk order.
constexpr int TrunkCheckSlot(int trunk) { return PortSlotId::SP1Enable + trunk; }
constexpr int TrunkOfCheckSlot(int slot) { return slot - PortSlotId::SP1Enable; }

// A redirect check box (and "2nd Dial Tone:") is followed by its combo box.
constexpr int ChoiceAfterCheck(int checkSlot) { return checkSlot + 1; }
constexpr int CheckBeforeChoice(int choiceSlot) { return choiceSlot - 1; }

// Where the model puts trunk t's check box; x < 0 when it has none.
int TrunkCheckX(int deviceModel, int trunk);

// "PH1.NineOneOneRedirectTo" and the like.
std::string PortSlotName(int port, int slot);

}  // namespace routelark::ui
