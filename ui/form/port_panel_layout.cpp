// SPDX-License-Identifier: Apache-2.0
#include "ui/form/port_panel_layout.h"

#include <string>

#include "ui/form/control_help.h"
#include "ui/form/reading_order.h"

namespace routelark::ui {

namespace {
using K = PortSlotKind;
using I = TrunkItems;
using R = PortRule;
using namespace PortFlag;
using namespace PortString;

// The object name after "PH1.": the slot's own name, else its key's text.
constexpr std::string_view NameAfterPort(const PortSlot& s) {
  // A slot's own name comes first because a label has key -1: a label without a name would fall
  // through to PortFlagKeys[-1], which the static_assert on EverySlotNamed turns into a failed
  // build.
  if (!s.name.empty()) return s.name;
  // Keys are numbered separately for the string settings and the flags, so the slot's kind has to
  // pick the table; the same number names a different setting in the other one.
  const bool stringKey = s.kind == PortSlotKind::Choice || s.kind == PortSlotKind::NumberField;
  return stringKey ? PortStringKeys[s.key] : PortFlagKeys[s.key];
}
// What the terms of the trade on a port page mean.
constexpr std::string_view kConfigurationHelp =
    "The adapter's voice configuration menu, reached by dialing ***";
constexpr std::string_view kAdHocGatewayHelp =
    "Dialing the OBiTALK number of another OBi device, then * and a phone number, places the call "
    "through that "
    "device as a gateway";
// The trunk boxes: what each trunk is, and what ticking it does.
constexpr std::string_view kSp1Help =
    "SP1, the adapter's first voice service (a VoIP service provider account): tick it to let this "
    "phone port call out on it; its page in the trunk panel says what may be dialed there";
constexpr std::string_view kSp2Help =
    "SP2, the adapter's second voice service (a VoIP service provider account): tick it to let "
    "this phone port call out on it; its page in the trunk panel says what may be dialed there";
constexpr std::string_view kSp3Help =
    "SP3, the adapter's third voice service (a VoIP service provider account): tick it to let this "
    "phone port call out on it; its page in the trunk panel says what may be dialed there";
constexpr std::string_view kSp4Help =
    "SP4, the adapter's fourth voice service (a VoIP service provider account): tick it to let "
    "this phone port call out on it; its page in the trunk panel says what may be dialed there";
constexpr std::string_view kBt1Help =
    "BT1, a mobile phone paired with the adapter over Bluetooth: tick it to let this phone port "
    "call out through that phone; its page in the trunk panel says what may be dialed there";
constexpr std::string_view kBt2Help =
    "BT2, a second mobile phone paired with the adapter over Bluetooth: tick it to let this phone "
    "port call out through that phone; its page in the trunk panel says what may be dialed there";
// One text serves VG3, VG4, VG6 and VG7, so it names no particular gateway, unlike the SP, BT and
// LINE texts, which belong to one trunk apiece.
constexpr std::string_view kVoiceGatewayHelp =
    "A voice gateway: another device or service that the adapter passes calls to; tick it to let "
    "this phone port call out through it; its page in the trunk panel says what may be dialed "
    "there";
constexpr std::string_view kLineHelp =
    "LINE, the telephone line plugged into the adapter's LINE port: tick it to let this phone port "
    "call out on it; its page in the trunk panel says what may be dialed there";
constexpr std::string_view kPrimaryLineHelp =
    "The trunk this phone port calls out on when a number is dialed without choosing one by its "
    "access code first";
constexpr std::string_view kSpeedDialHelp =
    "Dialing 1 to 99 calls the speed dial stored under that number on the adapter";
// Shared by the 2nd Dial Tone check box and the combo box after it, so the wording has to suit
// both.
constexpr std::string_view kDialToneHelp =
    "The tone played after a trunk's access code: di is the dial tone, di2 the second dial tone, "
    "od the "
    "outside dial tone";
}  // namespace

// Trunk check boxes are placed by TrunkCheckX; after the last of them the
// primary line's box is locked.
// clang-format off
constexpr std::array<PortSlot, kPortSlotCount> kPortSlots = {{
    {K::TrunkCheck, "SP1", 0, 15, 37, 20, SP1Enable, I::None, R::None, R::None, {}, "", kSp1Help},
    {K::TrunkCheck, "SP2", 0, 15, 37, 20, SP2Enable, I::None, R::None, R::None, {}, "", kSp2Help},
    {K::TrunkCheck, "SP3", 0, 15, 37, 20, SP3Enable, I::None, R::None, R::None, {}, "", kSp3Help},
    {K::TrunkCheck, "SP4", 0, 15, 37, 20, SP4Enable, I::None, R::None, R::None, {}, "", kSp4Help},
    {K::TrunkCheck, "BT1", 0, 15, 37, 20, BT1Enable, I::None, R::None, R::None, {}, "", kBt1Help},
    {K::TrunkCheck, "BT2", 0, 15, 37, 20, BT2Enable, I::None, R::None, R::None, {}, "", kBt2Help},
    {K::TrunkCheck, "VG3", 0, 15, 37, 20, VG3Enable, I::None, R::None, R::None, {}, "", kVoiceGatewayHelp},
    {K::TrunkCheck, "VG4", 0, 15, 37, 20, VG4Enable, I::None, R::None, R::None, {}, "", kVoiceGatewayHelp},
    {K::TrunkCheck, "VG6", 0, 15, 37, 20, VG6Enable, I::None, R::None, R::None, {}, "", kVoiceGatewayHelp},
    {K::TrunkCheck, "VG7", 0, 15, 37, 20, VG7Enable, I::None, R::None, R::None, {}, "", kVoiceGatewayHelp},
    {K::TrunkCheck, "LINE", 0, 15, 40, 20, LINEEnable, I::None, R::None, R::PrimaryLine, {}, "", kLineHelp},
    {K::Label, "Primary Line:", 19, 53, 60, 22, -1, I::None, R::None, R::None, "PrimaryLineLabel", "", ""},
    {K::Choice, "", 84, 49, 60, 22, PrimaryLine, I::PrimaryLine, R::PrimaryLine, R::None, {}, "Primary Line", kPrimaryLineHelp},
    {K::Check, "2nd Dial Tone:", 10, 85, 85, 20, SecondDialToneEnable, I::None, R::SecondDialTone, R::None, {}, "", kDialToneHelp},
    {K::Choice, "", 99, 84, 45, 22, SecondDialTone, I::DialTones, R::None, R::SecondDialTone, {}, "2nd Dial Tone kind", kDialToneHelp},
    {K::Check, "911", 178, 50, 35, 20, NineOneOneEnable, I::None, R::NineOneOne, R::None, {}, "911 calls", ""},
    {K::Label, "Trunk:", 215, 53, 35, 22, -1, I::None, R::None, R::None, "NineOneOneTrunkLabel", "", ""},
    {K::Choice, "", 251, 49, 60, 22, NineOneOneTrunk, I::Trunks, R::NineOneOne, R::None, {}, "911 Trunk", ""},
    {K::Check, "Redirect To:", 323, 50, 75, 20, NineOneOneRedirectEnable, I::None, R::NineOneOne, R::None, {}, "911 Redirect To", ""},
    {K::NumberField, "Must be a valid phone number", 402, 50, 75, 20, NineOneOneRedirectTo, I::None, R::None, R::NineOneOne, {}, "911 Redirect To number", ""},
    {K::Check, "411", 178, 85, 35, 20, FourOneOneEnable, I::None, R::FourOneOne, R::None, {}, "411 calls", ""},
    {K::Label, "Trunk:", 215, 88, 35, 22, -1, I::None, R::None, R::None, "FourOneOneTrunkLabel", "", ""},
    {K::Choice, "", 251, 84, 60, 22, FourOneOneTrunk, I::Trunks, R::FourOneOne, R::None, {}, "411 Trunk", ""},
    {K::Check, "Redirect To:", 323, 85, 75, 20, FourOneOneRedirectEnable, I::None, R::FourOneOne, R::None, {}, "411 Redirect To", ""},
    {K::NumberField, "Must be a valid phone number", 402, 85, 75, 20, FourOneOneRedirectTo, I::None, R::None, R::FourOneOne, {}, "411 Redirect To number", ""},
    {K::Check, "Auto Attendant (**0)", 10, 120, 110, 20, AutoAttendantEnable, I::None, R::None, R::None, {}, "", kAutoAttendantHelp},
    {K::Check, "Configuration (***)", 150, 120, 100, 20, ConfigurationEnable, I::None, R::None, R::None, {}, "", kConfigurationHelp},
    {K::Check, "Ad Hoc Gateway", 280, 120, 100, 20, AdHocGatewayEnable, I::None, R::None, R::None, {}, "", kAdHocGatewayHelp},
    {K::Check, "Speed Dial", 406, 120, 70, 20, SpeedDialEnable, I::None, R::None, R::None, {}, "", kSpeedDialHelp},
    {K::Check, "Redirect International Calls To:", 10, 155, 160, 20, InternationalRedirectEnable, I::None, R::Redirect, R::None, {}, "", ""},
    {K::Choice, "", 174, 154, 60, 22, InternationalRedirectTrunk, I::Trunks, R::None, R::Redirect, {}, "International calls redirect trunk", ""},
    {K::Check, "Redirect 11-Digit Calls To:", 10, 190, 140, 20, ElevenDigitRedirectEnable, I::None, R::Redirect, R::None, {}, "", ""},
    {K::Choice, "", 174, 189, 60, 22, ElevenDigitRedirectTrunk, I::Trunks, R::None, R::Redirect, {}, "11-digit calls redirect trunk", ""},
    {K::Check, "Redirect 10-Digit Calls To:", 10, 225, 140, 20, TenDigitRedirectEnable, I::None, R::Redirect, R::None, {}, "", ""},
    {K::Choice, "", 174, 224, 60, 22, TenDigitRedirectTrunk, I::Trunks, R::None, R::Redirect, {}, "10-digit calls redirect trunk", ""},
    {K::Check, "Redirect 7-Digit Calls To:", 10, 260, 140, 20, SevenDigitRedirectEnable, I::None, R::Redirect, R::None, {}, "", ""},
    {K::Choice, "", 174, 259, 60, 22, SevenDigitRedirectTrunk, I::Trunks, R::None, R::Redirect, {}, "7-digit calls redirect trunk", ""},
    {K::Check, "Redirect Toll Free Calls To:", 269, 155, 145, 20, TollFreeRedirectEnable, I::None, R::Redirect, R::None, {}, "", ""},
    {K::Choice, "", 417, 154, 60, 22, TollFreeRedirectTrunk, I::Trunks, R::None, R::Redirect, {}, "Toll free calls redirect trunk", ""},
    {K::Check, "Redirect iNum Calls To:", 269, 190, 130, 20, INUMRedirectEnable, I::None, R::Redirect, R::None, {}, "", kINumHelp},
    {K::Choice, "", 417, 189, 60, 22, INUMRedirectTrunk, I::TrunksNoBtOrLine, R::None, R::Redirect, {}, "iNum calls redirect trunk", kINumHelp},
    {K::Check, "Redirect SIP URI Calls To:", 269, 225, 145, 20, SIPURIRedirectEnable, I::None, R::Redirect, R::None, {}, "", kSipUriHelp},
    {K::Choice, "", 417, 224, 60, 22, SIPURIRedirectTrunk, I::TrunksNoBtOrLine, R::None, R::Redirect, {}, "SIP URI calls redirect trunk", kSipUriHelp},
}};
// clang-format on

constexpr std::array<int, kPortSlotCount> kPortReadingOrder = ReadingOrder(kPortSlots);

namespace {

// The inverse of kPortReadingOrder: that array gives the slot at a place, this gives the place of
// a slot. The linear search costs nothing at run time, since its calls here are all in static
// assertions.
constexpr int ReadingPlace(int slot) {
  for (int k = 0; k < kPortSlotCount; ++k) {
    if (kPortReadingOrder[std::size_t(k)] == slot) return k;
  }
  // The permutation check below has to hold for the later comparisons to mean anything: a missing
  // slot would give -1, which passes as the smaller side of a < test.
  return -1;
}
// The trunk boxes first, in trunk order; the 911 row before the 411 row;
// the redirects of a row side by side.
static_assert(IsPermutation(kPortReadingOrder));
// The trunk boxes all have x 0 and y 15 in the table, because TrunkCheckX places them later, so
// position cannot order them and slot order has to decide. SP1 is pinned at the front and LINE,
// the eleventh slot, at place 10.
static_assert(ReadingPlace(PortSlotId::SP1Enable) == 0 &&
              ReadingPlace(PortSlotId::LINEEnable) == PortSlotId::LINEEnable);
// Here reading order departs from table order. The second dial tone's slots precede the 911 slots
// in the table but stand a row lower, at y 85 against 50, so they are read after the 911 row and
// before 411. Tops within a row differ by a pixel (49 and 50, 84 and 85), so a row is not one
// exact y.
static_assert(ReadingPlace(PortSlotId::PrimaryLine) < ReadingPlace(PortSlotId::NineOneOneEnable) &&
              ReadingPlace(PortSlotId::NineOneOneRedirectTo) <
                  ReadingPlace(PortSlotId::SecondDialToneEnable) &&
              ReadingPlace(PortSlotId::SecondDialTone) <
                  ReadingPlace(PortSlotId::FourOneOneEnable));
// The + 1 demands direct neighbours: after the International pair at the left of the row at y 155
// comes the Toll Free pair at its right, and then the 11-digit pair at y 190, although the table
// lists all the left-hand pairs first.
static_assert(ReadingPlace(PortSlotId::InternationalRedirectTrunk) + 1 ==
                  ReadingPlace(PortSlotId::TollFreeRedirectEnable) &&
              ReadingPlace(PortSlotId::TollFreeRedirectTrunk) + 1 ==
                  ReadingPlace(PortSlotId::ElevenDigitRedirectEnable));

// Every slot is filled and bears its name in PortSlotId.
constexpr bool EverySlotNamed() {
  for (int slot = 0; slot < kPortSlotCount; ++slot) {
    const PortSlot& s = kPortSlots[slot];
    // A row missing from the table leaves a zeroed slot at the end of the array, which the size
    // test catches. A row dropped, added or swapped further up shifts its neighbours, which the
    // name test catches. The size test comes first, so a zeroed slot's name is not looked up.
    if (s.w <= 0 || s.h <= 0 || NameAfterPort(s) != kPortSlotNames[slot]) return false;
  }
  return true;
}
static_assert(EverySlotNamed(), "a port slot is missing or out of its PortSlotId place");

// Other code turns a trunk into its slot and back: KeepPortSlot does so to place the box, and
// HandlePortPanelEvent to decide whether the Single Stage Dialing box needs rebuilding. This
// proves that the table agrees with that mapping.
constexpr bool TrunksFirstInTrunkOrder() {
  int trunkChecks = 0;
  // The comparison adds 1 for a trunk box and 0 for anything else; the total is needed for the
  // last test of the function.
  for (const PortSlot& s : kPortSlots) trunkChecks += s.kind == PortSlotKind::TrunkCheck;
  for (int t = 0; t < kTrunkCount; ++t) {
    const PortSlot& s = kPortSlots[TrunkCheckSlot(t)];
    // The key has to equal the trunk number as well, so the enable flags of the trunks keep the
    // same numbering as the trunks. A new trunk must therefore take the same position in the
    // flags, the names and this table.
    if (s.kind != PortSlotKind::TrunkCheck || s.key != t || s.text != TrunkNames[t] ||
        TrunkOfCheckSlot(TrunkCheckSlot(t)) != t) {
      return false;
    }
  }
  // The loop shows that every trunk has a box of its own, as the mapping back gives a different
  // trunk for each slot. The equal count then shows that no further trunk box stands elsewhere in
  // the table.
  return trunkChecks == kTrunkCount && TrunkCheckSlot(0) == 0;
}
static_assert(TrunksFirstInTrunkOrder(), "the first eleven slots are the trunks in trunk order");

// "XEnable" is followed by the combo box of "X", "XRedirectEnable" by that of
// "XRedirectTrunk", and both run the same rule.
constexpr bool ChoicePairedWith(int checkSlot) {
  // The caller must have made sure that a slot follows checkSlot, because the combo box is read
  // from the table before anything is tested.
  const PortSlot& check = kPortSlots[checkSlot];
  const PortSlot& choice = kPortSlots[ChoiceAfterCheck(checkSlot)];
  if (check.kind != PortSlotKind::Check || choice.kind != PortSlotKind::Choice) return false;
  // The rule hangs on different events of the two: on the check box when the user changes it, on
  // the combo box when it has been built. FillPortPage works in slot order, so after the combo box
  // both controls are in place, while after the check box its partner would still be absent.
  if (check.onChange != choice.afterBuild ||
      CheckBeforeChoice(ChoiceAfterCheck(checkSlot)) != checkSlot) {
    return false;
  }
  std::string_view flag = PortFlagKeys[check.key];
  const std::string_view string = PortStringKeys[choice.key];
  // Tested before the suffix is cut, since remove_suffix with more characters than the view holds
  // is undefined.
  if (!flag.ends_with("Enable")) return false;
  flag.remove_suffix(std::string_view("Enable").size());
  if (string == flag) return true;  // "2nd Dial Tone:"
  // With a flag of TenDigitRedirectEnable, the cut leaves TenDigitRedirect, and
  // TenDigitRedirectTrunk starts with that and has Trunk left over. The starts_with test also
  // keeps substr within the string.
  return flag.ends_with("Redirect") && string.starts_with(flag) &&
         string.substr(flag.size()) == "Trunk";
}

// Looks at the pairs from both sides: a check box must have its combo box after it, and a combo
// box its check box before it. One side alone would miss a combo box whose check box is gone.
constexpr bool RedirectChecksPrecedeTheirChoices() {
  int pairs = 0;
  for (int slot = 0; slot < kPortSlotCount; ++slot) {
    const PortSlot& s = kPortSlots[slot];
    const bool pairedRule =
        s.onChange == PortRule::Redirect || s.onChange == PortRule::SecondDialTone;
    const bool pairedChoice =
        s.kind == PortSlotKind::Choice &&
        (s.afterBuild == PortRule::Redirect || s.afterBuild == PortRule::SecondDialTone);
    if (s.kind == PortSlotKind::Check && pairedRule) {
      // The bound is tested first, so a check box in the last slot fails here rather than making
      // ChoicePairedWith read past the table.
      if (ChoiceAfterCheck(slot) >= kPortSlotCount || !ChoicePairedWith(slot)) return false;
      ++pairs;
    } else if (pairedChoice) {
      // Slot 0 has nothing before it, so it is refused before the check box is looked up.
      if (slot == 0 || !ChoicePairedWith(CheckBeforeChoice(slot))) return false;
    }
  }
  // Pairs are counted at the check box, so each counts once. The total catches a pair that lost
  // its rule on both sides, which neither branch above would notice; adding a redirect means
  // raising it.
  return pairs == 8;  // "2nd Dial Tone:" and the seven redirects
}
static_assert(RedirectChecksPrecedeTheirChoices(),
              "a redirect check box is followed by its combo box");

}  // namespace

// The model's boxes stand in one row, 50 apart, from a model-dependent start.
int TrunkCheckX(int deviceModel, int trunk) {
  // KeepPortSlot takes the -1 as "no such control" and returns 0, and FillPortPage then frees a
  // box left from the model shown before.
  if (!ModelHasTrunk(deviceModel, trunk)) return -1;
  int x = FourServiceModel(deviceModel) ? 20 : deviceModel == Model::OBi110 ? 75 : 100;
  // Trunks the model lacks are skipped and leave no gap. On an OBi110, a trunk with two of the
  // model's trunks before it stands at 75 + 50 + 50 = 175.
  for (int t = 0; t < trunk; ++t) {
    if (ModelHasTrunk(deviceModel, t)) x += 50;
  }
  return x;
}

// Port and slot must be valid indexes, as neither is checked. The name depends on nothing else, so
// a control made anew by a rebuild bears the name of the one it replaces, and the main window can
// give the focus back by name. Changing the format also affects whatever looks controls up by
// name.
std::string PortSlotName(int port, int slot) {
  std::string name(PortNames[port]);
  name += '.';
  name += NameAfterPort(kPortSlots[slot]);
  return name;
}

}  // namespace routelark::ui
