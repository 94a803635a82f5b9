// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "generate/run.h"
#include "generate/single_stage.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

using testing::Blank;

// Checks the rules for single stage dialing by running the whole generation and reading the
// workspace. The trunk name selects one of two paths: OBiTALK fills TocDigitMap, SpeedDials and
// P2PInboundCallRoute, while a used ordinary trunk fills TscDigitMap, P2pDigitMap and its own
// InboundCallRoute. Both split the From and To lists at bars, warn about each refused entry, and
// give one more warning when a list has no valid entry left. The two lists fail independently, so
// one result can be present without the other. The constants hold those closing warnings and must
// match to the letter.
constexpr std::string_view kNoFrom =
    "Single Stage Dialing requested but no valid 'From:' entries specified: Single Stage Dialing "
    "InboundCallRoute not generated";
constexpr std::string_view kNoToMap =
    "Single Stage Dialing requested but no valid 'To:' entries specified: Single Stage Dialing "
    "User Defined Digit Map not generated";
// The OBiTALK counterpart of the warning above: the cause is the same empty To list, but the
// result lost is the speed dials instead of a digit map.
constexpr std::string_view kNoSpeedDials =
    "Single Stage Dialing requested but no valid 'To:' entries specified: Single Stage Dialing "
    "Speed Dial(s) not generated";

// OBi100 with SP1 and SP2 used, PH1's primary line SP1, single stage
// dialing on over the given trunk.
Configuration SingleStage(std::string_view trunk, std::string_view from, std::string_view to) {
  Configuration c = Blank(Model::OBi100);
  // Two used trunks make the access rules show one piece per trunk, in trunk order.
  c.portFlag(0, PortFlag::SP1Enable) = 1;
  c.portFlag(0, PortFlag::SP2Enable) = 1;
  // The primary line is what produces the piece ending in (Msp1):sp1 without a star code in the
  // expected routes.
  c.portString(0, PortString::PrimaryLine) = "SP1";
  c.singleStage = {1, std::string(trunk), std::string(from), std::string(to)};
  return c;
}

TEST(AddSingleStageTrunkRules, WorkedExample) {
  // Slot 2 is accepted and becomes <2*:>(@@.)<:@123456789>, which removes the typed 2* and appends
  // the number, so 2*555 turns into 555@123456789. Slot 1 is refused, and the closing bar adds no
  // entry.
  Configuration c = SingleStage("SP1", "5551230001|5551230002", "2=123456789|1=987654321|");
  // Gives SP1 an ordinary destination, which shows up as the {ph} at the end of its route, after
  // all the single stage pieces.
  c.trunkFlag(Trunk::SP1, TrunkFlag::ForkCallsToPH1Enable) = 1;
  const GenerationWorkspace ws = RunGeneration(c);
  EXPECT_EQ(ws.TscDigitMap, "(5551230001|5551230002)");
  EXPECT_EQ(ws.P2pDigitMap, "(<2*:>(@@.)<:@123456789>)");
  EXPECT_EQ(ws.TrunkPlans[Trunk::SP1].InboundCallRoute,
            "{(Mtsc)>(<*1:>(Msp1)),(Mtsc)>(<**1:>(Msp1)):sp1},"
            "{(Mtsc)>(<*2:>(Msp2)),(Mtsc)>(<**2:>(Msp2)):sp2},"
            "{(Mtsc)>(<*9:>(Mpp)),(Mtsc)>(<**9:>(Mpp)):pp},{(Mtsc)>(Msp1):sp1},{(Mtsc)>0:ph},"
            "{(Mtsc):aa},{ph}");
  // SP2 is used but is not the single stage trunk, so its route stays the plain empty one.
  EXPECT_EQ(ws.TrunkPlans[Trunk::SP2].InboundCallRoute, "{}");
  EXPECT_EQ(ws.Warnings,
            WarningList{"Invalid Single Stage Dialing 'To:' entry: 1=987654321, ignored"});
  // The results of the OBiTALK path must stay empty when an ordinary trunk is chosen.
  EXPECT_EQ(ws.TocDigitMap, "");
  EXPECT_EQ(ws.P2PInboundCallRoute, "");
  EXPECT_TRUE(ws.SpeedDials.empty());
}

TEST(AddSingleStageP2PRules, WorkedExample) {
  // The From entry 12345 is refused because this path wants nine characters, a limit the trunk
  // path does not apply.
  const GenerationWorkspace ws =
      RunGeneration(SingleStage("OBiTALK", "123456789|12345", "5=987654321"));
  EXPECT_EQ(ws.TocDigitMap, "(123456789)");
  EXPECT_EQ(ws.SpeedDials, std::vector<std::string>{"5=987654321"});
  // The pieces have the same order as on a trunk, with Mtoc in place of Mtsc. The closing {ph} is
  // there although no fork option is set.
  EXPECT_EQ(ws.P2PInboundCallRoute,
            "{(Mtoc)>(<*1:>(Msp1)),(Mtoc)>(<**1:>(Msp1)):sp1},"
            "{(Mtoc)>(<*2:>(Msp2)),(Mtoc)>(<**2:>(Msp2)):sp2},"
            "{(Mtoc)>(<*9:>(Mpp)),(Mtoc)>(<**9:>(Mpp)):pp},{(Mtoc)>(Msp1):sp1},{(Mtoc)>0:ph},"
            "{(Mtoc):aa},{ph}");
  EXPECT_EQ(ws.Warnings, WarningList{"Invalid Single Stage Dialing 'From:' entry: 12345, ignored"});
  EXPECT_EQ(ws.TscDigitMap, "");
  EXPECT_EQ(ws.P2pDigitMap, "");
  // OBiTALK rules go into their own route, so those of the used trunks are left alone.
  EXPECT_EQ(ws.TrunkPlans[Trunk::SP1].InboundCallRoute, "{}");
}

TEST(AddSingleStageTrunkRules, SlotTextsAreReadAsNumbersAndWrittenAsTyped) {
  // Slots 2 and 99 pass while 1 and 100 fail, which marks both ends of the range. The slot is
  // checked as a number, so 02, $10 and +4 count as 2, 10 and 4. Empty entries are skipped without
  // a warning.
  const GenerationWorkspace ws = RunGeneration(
      SingleStage("SP2", "a||b|", "02=1|99=2|1=3|100=4|x=5|=6|7|3=123456789=9|$10=8|+4=9||"));
  EXPECT_EQ(ws.TscDigitMap, "(a|b)");
  // Slots keep their typed form, such as 02*. An entry without an equals sign is accepted with an
  // empty number, and text after a second equals sign is dropped, so 3=123456789=9 yields
  // @123456789.
  EXPECT_EQ(ws.P2pDigitMap,
            "(<02*:>(@@.)<:@1>|<99*:>(@@.)<:@2>|<7*:>(@@.)<:@>|<3*:>(@@.)<:@123456789>|"
            "<$10*:>(@@.)<:@8>|<+4*:>(@@.)<:@9>)");
  EXPECT_EQ(ws.Warnings, (WarningList{"Invalid Single Stage Dialing 'To:' entry: 1=3, ignored",
                                      "Invalid Single Stage Dialing 'To:' entry: 100=4, ignored",
                                      "Invalid Single Stage Dialing 'To:' entry: x=5, ignored",
                                      "Invalid Single Stage Dialing 'To:' entry: =6, ignored"}));
}

TEST(AddSingleStageP2PRules, NeedNineCharacterNumbers) {
  // Length is counted in characters and not digits, so a23456789 passes while eight or ten digits
  // fail.
  const GenerationWorkspace ws = RunGeneration(
      SingleStage("OBiTALK", "12345678|1234567890|a23456789",
                  "02=123456789|7|3=123456789=9|4=12345678|1=123456789|100=123456789"));
  EXPECT_EQ(ws.TocDigitMap, "(a23456789)");
  // Accepted entries are stored whole. The tail in 3=123456789=9 therefore stays here, although
  // the trunk path drops it.
  EXPECT_EQ(ws.SpeedDials, (std::vector<std::string>{"02=123456789", "3=123456789=9"}));
  // Here 7 is refused for want of a number, unlike on a trunk. Slots 1 and 100 fail even with a
  // nine-character number.
  EXPECT_EQ(ws.Warnings,
            (WarningList{"Invalid Single Stage Dialing 'From:' entry: 12345678, ignored",
                         "Invalid Single Stage Dialing 'From:' entry: 1234567890, ignored",
                         "Invalid Single Stage Dialing 'To:' entry: 7, ignored",
                         "Invalid Single Stage Dialing 'To:' entry: 4=12345678, ignored",
                         "Invalid Single Stage Dialing 'To:' entry: 1=123456789, ignored",
                         "Invalid Single Stage Dialing 'To:' entry: 100=123456789, ignored"}));
}

TEST(AddSingleStageTrunkRules, MissingListsWarnInOrderAndKeepTheOtherResult) {
  // A From list of bars holds only empty entries, so no entry is reported, just the missing list.
  // The To map is still built.
  GenerationWorkspace noFrom = RunGeneration(SingleStage("SP1", "||", "5=1"));
  EXPECT_EQ(noFrom.TrunkPlans[Trunk::SP1].InboundCallRoute, "{}");
  EXPECT_EQ(noFrom.P2pDigitMap, "(<5*:>(@@.)<:@1>)");
  EXPECT_EQ(noFrom.Warnings, WarningList{std::string(kNoFrom)});

  // The refused To entry is reported before the missing From list, so both lists are read before
  // either closing warning is given.
  GenerationWorkspace neither = RunGeneration(SingleStage("SP1", "", "1=2"));
  EXPECT_EQ(neither.Warnings, (WarningList{"Invalid Single Stage Dialing 'To:' entry: 1=2, ignored",
                                           std::string(kNoFrom), std::string(kNoToMap)}));
  EXPECT_EQ(neither.TscDigitMap, "");
  EXPECT_EQ(neither.P2pDigitMap, "");
}

TEST(AddSingleStageP2PRules, MissingListsWarnInOrderAndKeepTheOtherResult) {
  GenerationWorkspace noFrom = RunGeneration(SingleStage("OBiTALK", "12345", "5=123456789"));
  // Without callers this route is an empty string, whereas a trunk's route would be {}.
  EXPECT_EQ(noFrom.P2PInboundCallRoute, "");
  EXPECT_EQ(noFrom.SpeedDials, std::vector<std::string>{"5=123456789"});
  EXPECT_EQ(noFrom.Warnings,
            (WarningList{"Invalid Single Stage Dialing 'From:' entry: 12345, ignored",
                         std::string(kNoFrom)}));

  // The reverse case: the route needs only the From list, so it is built even without speed dials.
  GenerationWorkspace noTo = RunGeneration(SingleStage("OBiTALK", "123456789", ""));
  EXPECT_EQ(noTo.TocDigitMap, "(123456789)");
  EXPECT_FALSE(noTo.P2PInboundCallRoute.empty());
  EXPECT_EQ(noTo.Warnings, WarningList{std::string(kNoSpeedDials)});
}

TEST(SingleStageDialing, ActsOnlyWhenOnAndOnAUsedTrunkThatTakesCalls) {
  // Each row breaks one condition. Enable counts only when it is exactly 1, and trunk names are
  // matched with their case.
  const struct {
    std::string_view name;
    Flag enable;
    std::string_view trunk;
  } cases[] = {
      {"off", 0, "SP1"},           {"Enable 2", 2, "OBiTALK"}, {"trunk not used", 1, "SP3"},
      {"voice gateway", 1, "VG3"}, {"case differs", 1, "sp1"}, {"no trunk", 1, ""}};
  for (const auto& c : cases) {
    // Nine-character numbers and slot 5 are valid on both paths, so empty results can only come
    // from the condition under test.
    Configuration config = SingleStage(c.trunk, "123456789", "5=123456789");
    config.singleStage.Enable = c.enable;
    // Makes VG3 a used trunk, so its row fails for being a voice gateway and not for being unused.
    config.portFlag(0, PortFlag::VG3Enable) = 1;
    const GenerationWorkspace ws = RunGeneration(config);
    // The joined text is empty only if all four parts are.
    EXPECT_EQ(ws.TscDigitMap + ws.P2pDigitMap + ws.TocDigitMap + ws.P2PInboundCallRoute, "")
        << c.name;
    EXPECT_TRUE(ws.SpeedDials.empty()) << c.name;
    EXPECT_EQ(ws.TrunkPlans[Trunk::SP1].InboundCallRoute, "{}") << c.name;
    // A request that does not apply is passed over in silence.
    EXPECT_TRUE(ws.Warnings.empty()) << c.name;
  }
}

TEST(AddSingleStageTrunkRules, AccessPiecesFollowTheUsedTrunks) {
  Configuration c = Blank(Model::OBi202);
  // These trunks are switched on for the second port and SP4 for the first, and the route lists
  // them together, so use on either port is enough.
  for (int trunk : {Trunk::SP2, Trunk::BT1, Trunk::BT2, Trunk::LINE, Trunk::VG6}) {
    c.portFlag(1, trunk) = 1;
  }
  c.portFlag(0, Trunk::SP4) = 1;
  c.portString(0, PortString::PrimaryLine) = "LINE";
  c.singleStage = {1, "BT2", "5551230001", "2=1"};
  const GenerationWorkspace ws = RunGeneration(c);
  // Pieces follow trunk order and not the order of the star codes. With LINE and both Bluetooth
  // trunks in use, LINE has 8 and the Bluetooth trunks have 81 and 82. On this model 0 rings both
  // phones, and the final {} is the ordinary route with no fork destination.
  EXPECT_EQ(ws.TrunkPlans[Trunk::BT2].InboundCallRoute,
            "{(Mtsc)>(<*2:>(Msp2)),(Mtsc)>(<**2:>(Msp2)):sp2},"
            "{(Mtsc)>(<*4:>(Msp4)),(Mtsc)>(<**4:>(Msp4)):sp4},"
            "{(Mtsc)>(<*6:>(Mvg6)),(Mtsc)>(<**6:>(Mvg6)):vg6},"
            "{(Mtsc)>(<*8:>(Mli)),(Mtsc)>(<**8:>(Mli)):li},"
            "{(Mtsc)>(<*81:>(Mbt1)),(Mtsc)>(<**81:>(Mbt1)):bt1},"
            "{(Mtsc)>(<*82:>(Mbt2)),(Mtsc)>(<**82:>(Mbt2)):bt2},"
            "{(Mtsc)>(<*9:>(Mpp)),(Mtsc)>(<**9:>(Mpp)):pp},{(Mtsc)>(Mli):li},"
            "{(Mtsc)>0:ph1,ph2},{(Mtsc):aa},{}");
  EXPECT_EQ(ws.TrunkPlans[Trunk::BT1].InboundCallRoute, "{}");
}

TEST(AddSingleStageP2PRules, ALoneBluetoothTrunkSharesEight) {
  Configuration c = Blank(Model::OBi200);
  // With neither LINE nor a second Bluetooth trunk in use, BT1 is reached by 8 instead of 81.
  c.portFlag(0, Trunk::BT1) = 1;
  c.singleStage = {1, "OBiTALK", "123456789", "5=123456789"};
  const GenerationWorkspace ws = RunGeneration(c);
  EXPECT_EQ(ws.P2PInboundCallRoute,
            "{(Mtoc)>(<*8:>(Mbt1)),(Mtoc)>(<**8:>(Mbt1)):bt1},"
            "{(Mtoc)>(<*9:>(Mpp)),(Mtoc)>(<**9:>(Mpp)):pp},{(Mtoc)>(M):},{(Mtoc)>0:ph},"
            "{(Mtoc):aa},{ph}");
}

}  // namespace
}  // namespace routelark
