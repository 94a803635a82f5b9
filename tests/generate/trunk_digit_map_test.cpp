// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <functional>

#include "generate/trunk_digit_map.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

using testing::Blank;

// Checks how one trunk's options turn into its digit map, its service provider profile and its
// warnings. Each table row names a trunk, the flags to set to 1 and the two texts the map may
// need, followed by the three expected results. The loop builds a blank configuration for each
// row, calls BuildTrunkDigitMap directly and compares. Rows are filled by position, so a new field
// has to go in the same place in each of them.
struct DigitMapCase {
  std::string_view name;
  int trunk;
  std::vector<int> flags;
  std::string_view userRules;
  std::string_view areaCode;
  std::string_view map;
  std::string_view profile;
  WarningList warnings;
};

// Pieces are joined with bars in a fixed order, user rules first. Area code 512 with add-one turns
// into <1512>, but when the code is missing the 1 is dropped along with it. Bars are trimmed only
// at the end of the finished map: a||b|| gives (a||b), while a|| followed by service codes keeps
// its two bars and gains the separator, giving three. SP1 to SP4 take profiles A to D, and the
// other trunks tested have none.
const DigitMapCase kDigitMapCases[] = {
    {"none of the options", Trunk::SP1, {}, "", "", "()", "A", {}},
    {"service codes and 10 digits",
     Trunk::SP1,
     {TrunkFlag::ServiceCodesEnable, TrunkFlag::TenDigitDialingEnable},
     "",
     "",
     "([2-9]11S0|[2-9]xx[2-9]xxxxxx)",
     "A",
     {}},
    {"7 digits with area code and 1",
     Trunk::SP1,
     {TrunkFlag::SevenDigitDialingEnable, TrunkFlag::SevenDigitAddAreaCodeEnable,
      TrunkFlag::SevenDigitAddOneEnable},
     "",
     "512",
     "(<1512>[2-9]xxxxxx)",
     "A",
     {}},
    {"7 digits with a missing area code",
     Trunk::SP1,
     {TrunkFlag::SevenDigitDialingEnable, TrunkFlag::SevenDigitAddAreaCodeEnable,
      TrunkFlag::SevenDigitAddOneEnable},
     "",
     "",
     "([2-9]xxxxxx)",
     "A",
     {"7-Digit Dialing Add Area Code requested (SP1) but area code not specified: 7-Digit "
      "Dialing Add Area Code request ignored"}},
    {"every other option",
     Trunk::SP1,
     {TrunkFlag::UserRulesEnable, TrunkFlag::TenDigitDialingEnable, TrunkFlag::TenDigitAddOneEnable,
      TrunkFlag::ElevenDigitDialingEnable, TrunkFlag::InternationalDialingEnable,
      TrunkFlag::INUMDialingEnable, TrunkFlag::SIPURIDialingEnable, TrunkFlag::IPDialingEnable},
     "011xx.",
     "",
     "(011xx.|<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx|(00|011)xx.|<8835100>xxxxxxxx|"
     "8835100xxxxxxxx|[^*#]@@.'@'@@.|(Mipd))",
     "A",
     {}},
    {"SIP URI dialing without IP dialing names no IP map",
     Trunk::SP1,
     {TrunkFlag::SIPURIDialingEnable},
     "",
     "",
     "([^*#]@@.'@'@@.)",
     "A",
     {}},
    {"7 digits with an area code, no 1",
     Trunk::SP2,
     {TrunkFlag::SevenDigitDialingEnable, TrunkFlag::SevenDigitAddAreaCodeEnable},
     "",
     "415",
     "(<415>[2-9]xxxxxx)",
     "B",
     {}},
    {"add-one and IP dialing alone add nothing",
     Trunk::SP3,
     {TrunkFlag::SevenDigitAddOneEnable, TrunkFlag::TenDigitAddOneEnable,
      TrunkFlag::IPDialingEnable, TrunkFlag::SevenDigitAddAreaCodeEnable,
      TrunkFlag::DirectAccessEnable},
     "",
     "415",
     "()",
     "C",
     {}},
    {"user rules lose their bars only at the end",
     Trunk::SP4,
     {TrunkFlag::UserRulesEnable},
     "a||b||",
     "",
     "(a||b)",
     "D",
     {}},
    {"bars inside the map stay",
     Trunk::BT1,
     {TrunkFlag::UserRulesEnable, TrunkFlag::ServiceCodesEnable},
     "a||",
     "",
     "(a|||[2-9]11S0)",
     "",
     {}},
    {"missing user rules",
     Trunk::LINE,
     {TrunkFlag::UserRulesEnable, TrunkFlag::ServiceCodesEnable},
     "",
     "",
     "([2-9]11S0)",
     "",
     {"User Rules requested (LINE) but user rules not specified: User Rules request ignored"}},
    {"a voice gateway has no profile",
     Trunk::VG7,
     {TrunkFlag::ElevenDigitDialingEnable},
     "",
     "",
     "(1[2-9]xx[2-9]xxxxxx)",
     "",
     {}},
};

TEST(BuildTrunkDigitMap, Cases) {
  for (const auto& c : kDigitMapCases) {
    Configuration config = Blank(Model::OBi200);
    // Flags not listed in the row stay 0, so a row states its complete set of options.
    for (int flag : c.flags) config.trunkFlag(c.trunk, flag) = 1;
    // Both texts are written whether or not their flag is on.
    config.trunkString(c.trunk, TrunkString::UserRules) = std::string(c.userRules);
    config.trunkString(c.trunk, TrunkString::SevenDigitAddAreaCode) = std::string(c.areaCode);
    // A fresh workspace keeps warnings and plans from carrying over between rows. No port uses the
    // trunk here, so the builder must not depend on that.
    GenerationWorkspace ws;
    BuildTrunkDigitMap(config, ws, c.trunk);
    // The row name is printed on failure, and the remaining rows still run.
    EXPECT_EQ(ws.TrunkPlans[c.trunk].DigitMap, c.map) << c.name;
    EXPECT_EQ(ws.TrunkPlans[c.trunk].ServProvProfile, c.profile) << c.name;
    EXPECT_EQ(ws.Warnings, c.warnings) << c.name;
  }
}

TEST(BuildTrunkDigitMap, FlagsOtherThanOneAreOff) {
  Configuration config = Blank(Model::OBi200);
  // A value of 2 would pass a plain test for nonzero, so this fails if any option is checked that
  // way instead of against 1.
  for (int flag = 0; flag < kTrunkFlagCount; ++flag) config.trunkFlag(Trunk::SP1, flag) = 2;
  GenerationWorkspace ws;
  BuildTrunkDigitMap(config, ws, Trunk::SP1);
  EXPECT_EQ(ws.TrunkPlans[Trunk::SP1].DigitMap, "()");
  // User rules and area code are both empty here, so an option wrongly taken as on would also show
  // up as a warning.
  EXPECT_TRUE(ws.Warnings.empty());
}

}  // namespace
}  // namespace routelark
