// SPDX-License-Identifier: Apache-2.0
#include "ui/form/trunk_panel_layout.h"

#include "ui/form/control_help.h"
#include "ui/form/reading_order.h"

namespace routelark::ui {

namespace {
using K = TrunkSlotKind;
using P = TrunkPages;
using R = TrunkRule;
using namespace TrunkFlag;
using namespace TrunkString;

// The object name after "SP1.": its key's text.
constexpr std::string_view NameAfterTrunk(const TrunkSlot& s) {
  // The button shares the key UserRules with the list field before it, so naming it by key would
  // give two controls the same name.
  if (s.kind == TrunkSlotKind::Button) return "RuleBuilder";
  // The key is an index into one of two tables, and the kind decides which: check boxes use the
  // flags, the list and area code fields the strings. A wrong kind would therefore pick an
  // unrelated name.
  return s.kind == TrunkSlotKind::Check ? TrunkFlagKeys[s.key] : TrunkStringKeys[s.key];
}
// What the terms of the trade and the list fields on a trunk page mean.
constexpr std::string_view kServiceCodesHelp =
    "x11 service codes are the three-digit numbers 211 to 911, such as 411 for directory help";
constexpr std::string_view kUserRulesHelp = "Digit-map rules of your own, separated by |";
constexpr std::string_view kRuleBuilderHelp =
    "Opens the Rule Builder: these User Rules as rows of plain fields, each proved by a test call";
constexpr std::string_view kIpDialingHelp =
    "Calling an IP address directly, such as 192.168.1.20, without a service provider";
constexpr std::string_view kTrustedCallersHelp =
    "Callers whose numbers are listed reach the auto attendant (AA)";
constexpr std::string_view kTrustedListHelp =
    "Caller numbers, separated by |, that reach the auto attendant (AA)";
constexpr std::string_view kForkHelp = "Incoming calls also ring the listed numbers";
constexpr std::string_view kForkListHelp =
    "Numbers, separated by |, that incoming calls ring as well";
constexpr std::string_view kDirectAccessHelp =
    "Dialing # first (## on the OBi200, OBi202, OBi300 and OBi302) takes the LINE trunk directly, "
    "to dial on it "
    "as on a plain telephone line";
}  // namespace

// The first "Add '1'" belongs to "10-Digit Dialing", the second to "Add Area
// Code:".
// clang-format off
constexpr std::array<TrunkSlot, kTrunkSlotCount> kTrunkSlots = {{
    {K::Check, "Service Codes (x11)", 10, 15, 115, 20, ServiceCodesEnable, P::All, R::None, "", kServiceCodesHelp},
    {K::Check, "User Rules:", 150, 15, 70, 20, UserRulesEnable, P::All, R::EnablesNext, "", ""},
    {K::ListField, "", 225, 15, 120, 20, UserRules, P::All, R::None, "User Rules list", kUserRulesHelp},
    {K::Button, "...", 347, 15, 24, 20, UserRules, P::All, R::None, "Rule Builder for the User Rules", kRuleBuilderHelp},
    {K::Check, "Direct Access (#)", 373, 15, 100, 20, DirectAccessEnable, P::LineOnly, R::None, "", kDirectAccessHelp},
    {K::Check, "11-Digit Dialing", 10, 50, 90, 20, ElevenDigitDialingEnable, P::All, R::DialingRules, "", ""},
    {K::Check, "10-Digit Dialing", 150, 50, 90, 20, TenDigitDialingEnable, P::All, R::DialingRules, "", ""},
    {K::Check, "Add '1'", 175, 70, 50, 20, TenDigitAddOneEnable, P::All, R::DialingRules, "Add '1' to 10-digit numbers", ""},
    {K::Check, "7-Digit Dialing", 280, 50, 85, 20, SevenDigitDialingEnable, P::All, R::DialingRules, "", ""},
    {K::Check, "Add Area Code:", 305, 70, 90, 20, SevenDigitAddAreaCodeEnable, P::All, R::DialingRules, "Add Area Code to 7-digit numbers", ""},
    {K::AreaCodeField, "Must be a valid area code", 400, 70, 27, 20, SevenDigitAddAreaCode, P::All, R::None, "Area code to add", ""},
    {K::Check, "Add '1'", 330, 90, 50, 20, SevenDigitAddOneEnable, P::All, R::DialingRules, "Add '1' to 7-digit numbers", ""},
    {K::Check, "International Dialing", 10, 125, 110, 20, InternationalDialingEnable, P::All, R::None, "", ""},
    {K::Check, "iNum Dialing", 150, 125, 75, 20, INUMDialingEnable, P::All, R::None, "", kINumHelp},
    {K::Check, "SIP URI Dialing", 280, 125, 90, 20, SIPURIDialingEnable, P::All, R::EnablesNext, "", kSipUriHelp},
    {K::Check, "IP Dialing", 410, 125, 60, 20, IPDialingEnable, P::All, R::None, "", kIpDialingHelp},
    {K::Check, "Trusted Callers:", 10, 160, 90, 22, TrustedCallersEnable, P::Inbound, R::EnablesNext, "", kTrustedCallersHelp},
    {K::ListField, "", 103, 161, 200, 20, TrustedCallers, P::Inbound, R::None, "Trusted Callers list", kTrustedListHelp},
    {K::Check, "Fork Calls To:", 10, 195, 90, 22, ForkCallsToEnable, P::Inbound, R::EnablesNext, "", kForkHelp},
    {K::ListField, "", 103, 196, 200, 20, ForkCallsTo, P::Inbound, R::None, "Fork Calls To list", kForkListHelp},
    {K::Check, "AA", 325, 196, 33, 20, ForkCallsToAAEnable, P::Inbound, R::None, "Fork calls to AA", kAutoAttendantHelp},
    {K::Check, "PH1", 370, 196, 38, 20, ForkCallsToPH1Enable, P::Inbound, R::None, "Fork calls to PH1", ""},
    {K::Check, "PH2", 420, 196, 40, 20, ForkCallsToPH2Enable, P::InboundTwoPort, R::None, "Fork calls to PH2", ""},
}};
// clang-format on

constexpr std::array<int, kTrunkSlotCount> kTrunkReadingOrder = ReadingOrder(kTrunkSlots);

namespace {

// The inverse of kTrunkReadingOrder: takes a slot and gives its position in the reading order,
// found by a linear search at compile time.
constexpr int ReadingPlace(int slot) {
  for (int k = 0; k < kTrunkSlotCount; ++k) {
    if (kTrunkReadingOrder[std::size_t(k)] == slot) return k;
  }
  // Not reached for a slot from 0 to kTrunkSlotCount - 1 while the order is a permutation, as
  // asserted below.
  return -1;
}
// The three dialing boxes side by side, then the row of what they add.
static_assert(IsPermutation(kTrunkReadingOrder));
// Slot order differs here: the 10-digit box is slot 6, its "Add '1'" slot 7 and the 7-digit box
// slot 8. In reading order they must go 6, 8, 7, because the two dialing boxes share y = 50 and
// "Add '1'" sits at y = 70.
static_assert(ReadingPlace(TrunkSlotId::TenDigitDialingEnable) + 1 ==
                  ReadingPlace(TrunkSlotId::SevenDigitDialingEnable) &&
              ReadingPlace(TrunkSlotId::SevenDigitDialingEnable) + 1 ==
                  ReadingPlace(TrunkSlotId::TenDigitAddOneEnable));

// Every slot is filled and bears its name in TrunkSlotId.
constexpr bool EverySlotNamed() {
  // A row missing from the table would leave the last entry zeroed, which the width and height
  // tests catch. Two rows swapped keep their sizes but fail the name comparison. This matters
  // because the handles in TrunkControls are looked up by TrunkSlotId.
  for (int slot = 0; slot < kTrunkSlotCount; ++slot) {
    const TrunkSlot& s = kTrunkSlots[slot];
    if (s.w <= 0 || s.h <= 0 || NameAfterTrunk(s) != kTrunkSlotNames[slot]) return false;
  }
  return true;
}
static_assert(EverySlotNamed(), "a trunk slot is missing or out of its TrunkSlotId place");

// A check box that enables the next slot has a next slot, on the same pages.
constexpr bool NextSlotsExist() {
  // EnableNextSlot reaches the dependent control purely by position, so a row inserted between a
  // check box and its field would grey the wrong control. For example, slot 16 (Trusted Callers)
  // must be followed by its list in slot 17.
  for (int slot = 0; slot < kTrunkSlotCount; ++slot) {
    const TrunkSlot& s = kTrunkSlots[slot];
    if (s.rule != TrunkRule::EnablesNext) continue;
    const int next = SlotEnabledBy(slot);
    // The bound on next is tested before kTrunkSlots[next] is read, so a check box in the last
    // slot fails the check instead of indexing past the table. Equal pages ensure that both
    // controls of a pair are present or absent together.
    if (s.kind != TrunkSlotKind::Check || next >= kTrunkSlotCount || SlotEnabling(next) != slot ||
        kTrunkSlots[next].pages != s.pages) {
      return false;
    }
  }
  return true;
}
static_assert(NextSlotsExist(), "a check box that enables the next slot is followed by it");

// No control of the dialing rules comes after kLastDialingSlot.
constexpr bool DialingRowsEndAtTheLastDialingSlot() {
  // FillTrunkPage runs ApplyDialingRules once, right after slot kLastDialingSlot (11) is made. A
  // control of those rules in a later slot would not have its new handle yet, and would miss being
  // ticked or greyed.
  for (int slot = kLastDialingSlot + 1; slot < kTrunkSlotCount; ++slot) {
    if (kTrunkSlots[slot].rule == TrunkRule::DialingRules) return false;
  }
  // The area code field has rule None, so the loop above cannot notice it, yet ApplyDialingRules
  // enables and greys it. Its place is checked separately: slot 10, before 11.
  return kTrunkSlots[kLastDialingSlot].rule == TrunkRule::DialingRules &&
         TrunkSlotId::SevenDigitAddAreaCode < kLastDialingSlot;
}
static_assert(DialingRowsEndAtTheLastDialingSlot(),
              "the dialing rules' controls end at kLastDialingSlot");

}  // namespace

// Decides whether a control is made at all; KeepTrunkSlot returns 0 for a slot refused here. The
// device model matters only for InboundTwoPort. So "Fork calls to PH2" needs both a trunk that is
// no voice gateway and a two-port model, while "PH1" beside it needs only the former.
bool TrunkPageHasSlot(int deviceModel, int trunk, int slot) {
  switch (kTrunkSlots[slot].pages) {
    case TrunkPages::All:
      return true;
    case TrunkPages::LineOnly:
      return trunk == Trunk::LINE;
    case TrunkPages::Inbound:
      return !IsVoiceGateway(trunk);
    case TrunkPages::InboundTwoPort:
      return !IsVoiceGateway(trunk) && TwoPortModel(deviceModel);
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return false;
}

// Joins the trunk's name, a dot and the slot's name, so slot 3 on SP1 gives "SP1.RuleBuilder".
// Neither index is checked: both must be within their tables.
std::string TrunkSlotName(int trunk, int slot) {
  std::string name(TrunkNames[trunk]);
  name += '.';
  name += NameAfterTrunk(kTrunkSlots[slot]);
  return name;
}

}  // namespace routelark::ui
