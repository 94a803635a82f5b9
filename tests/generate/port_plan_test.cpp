// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <functional>

#include "generate/port_plan.h"
#include "model/defaults.h"
#include "model/route_tokens.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

using testing::Blank;

// Builds the outbound plan of a phone port and checks its texts to the last character: the digit
// map, the call route, the auto attendant's version of both, and the warnings. The configuration
// goes in, BuildPortPlan writes into a workspace, and the tests read the results from there.
// Building port 0 also writes the auto attendant texts, while port 1 leaves them as they are. Most
// behaviour is covered by a table whose rows each change a blank configuration and run on a new
// workspace; separate tests cover two ports sharing a workspace, stale contents and the small
// naming helpers.
struct PortTexts {
  std::string map, route, aaMap, aaRoute;
  WarningList warnings;
  bool operator==(const PortTexts&) const = default;
};

// GoogleTest prints a failed comparison through this operator. The defaulted equality picks up a
// new member by itself, but this output does not, so a member added there must be added here too.
std::ostream& operator<<(std::ostream& os, const PortTexts& t) {
  os << "\n map     " << t.map << "\n route   " << t.route << "\n aaMap   " << t.aaMap
     << "\n aaRoute " << t.aaRoute;
  for (const auto& w : t.warnings) os << "\n warning " << w;
  return os;
}

// Builds port 0 alone on a new workspace, so the warnings come from this one call. The values are
// returned in the order of the PortTexts members, four of which are strings that could be swapped
// without a compile error.
PortTexts BuildPh1(const Configuration& config) {
  GenerationWorkspace ws;
  BuildPortPlan(config, ws, 0);
  return {ws.PortPlans[0].DigitMap, ws.PortPlans[0].OutboundCallRoute, ws.AutoAttendantDigitMap,
          ws.AutoAttendantOutboundCallRoute, ws.Warnings};
}

// The speed dial pieces [1-9] and [1-9]x stand in the maps without a rule of their own in the
// routes. The phone reaches the auto attendant with ***  and **0, while the attendant's own texts
// have 0 for ringing the phone instead.
TEST(BuildPortPlan, Obi100Defaults) {
  GenerationWorkspace ws;
  BuildPortPlan(DefaultConfiguration(Model::OBi100), ws, 0);
  EXPECT_EQ(ws.PortPlans[0].PrimaryLine, "SP1 Service");
  EXPECT_EQ(ws.PortPlans[0].DigitMap,
            "([1-9]x?*(Mpli)|[1-9]|[1-9]x|**0|***|**1(Msp1)|**2(Msp2)|**9(Mpp)|(Mpli))");
  EXPECT_EQ(ws.PortPlans[0].OutboundCallRoute,
            "{([1-9]x?*(Mpli)):pp},{**0:aa},{***:aa2},{(<**1:>(Msp1)):sp1},"
            "{(<**2:>(Msp2)):sp2},{(<**9:>(Mpp)):pp},{(Mpli):pli}");
  EXPECT_EQ(ws.AutoAttendantDigitMap,
            "([1-9]x?*(Mpli)|[1-9]|[1-9]x|<00:$1>|0|**1(Msp1)|**2(Msp2)|**9(Mpp)|(Mpli))");
  EXPECT_EQ(ws.AutoAttendantOutboundCallRoute,
            "{([1-9]x?*(Mpli)):pp},{0:ph},{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2},"
            "{(<**9:>(Mpp)):pp},{(Mpli):pli}");
  EXPECT_TRUE(ws.Warnings.empty());
}

// Turns on many options at once to fix the order of the pieces and how they affect each other.
// Both ports are built into one workspace.
TEST(BuildPortPlan, Obi202WithSingleStageDialingOverSp1) {
  Configuration c = Blank(Model::OBi202);
  // Single stage dialing puts the P2P piece first in both ports' texts and in the auto
  // attendant's, with the trunk in lower case as its target.
  c.singleStage.Enable = 1;
  c.singleStage.Trunk = "SP1";
  // Direct access to the line is "##" here, because "#" alone already calls the other phone and
  // "#" followed by a number goes out over the line.
  c.trunkFlag(Trunk::LINE, TrunkFlag::DirectAccessEnable) = 1;
  for (int flag : {PortFlag::SP1Enable, PortFlag::SP2Enable, PortFlag::BT1Enable,
                   PortFlag::BT2Enable, PortFlag::LINEEnable, PortFlag::SecondDialToneEnable,
                   PortFlag::NineOneOneEnable, PortFlag::FourOneOneEnable,
                   PortFlag::FourOneOneRedirectEnable, PortFlag::AutoAttendantEnable}) {
    c.portFlag(0, flag) = 1;
  }
  c.portString(0, PortString::PrimaryLine) = "SP2";
  // The tone becomes the suffix {t=di2} on each trunk prefix in the map of PH1. The routes, the
  // auto attendant map and PH2, which has no such flag set, go without it.
  c.portString(0, PortString::SecondDialTone) = "di2";
  // LINE is written as "li" in the route. The 911 rule appears for the phone only, whereas the 411
  // rule is also in the auto attendant's route.
  c.portString(0, PortString::NineOneOneTrunk) = "LINE";
  c.portString(0, PortString::FourOneOneTrunk) = "SP1";
  c.portFlag(1, PortFlag::SP1Enable) = 1;
  // Has no visible effect: with single stage dialing on, the map of PH2 holds no [1-9]x?* piece.
  c.portFlag(1, PortFlag::AdHocGatewayEnable) = 1;
  c.portString(1, PortString::PrimaryLine) = "SP1";

  GenerationWorkspace ws;
  BuildPortPlan(c, ws, 0);
  // Must leave the auto attendant texts of the first call in place. They still show 411 and the
  // Bluetooth trunks, which only PH1 has enabled.
  BuildPortPlan(c, ws, 1);
  EXPECT_EQ(ws.PortPlans[0].PrimaryLine, "SP2 Service");
  EXPECT_EQ(ws.PortPlans[0].DigitMap,
            "(<P2P>(Mp2p)|911|411|##|#|**0|**1{t=di2}(Msp1)|**2{t=di2}(Msp2)|#{t=di2}(Mli)|"
            "**81{t=di2}(Mbt1)|**82{t=di2}(Mbt2)|**9{t=di2}(Mpp)|(Mpli))");
  EXPECT_EQ(ws.PortPlans[0].OutboundCallRoute,
            "{(<P2P:>@@.):sp1},{911:li},{411:sp1},{(<##:>):li},{(<#:>):ph2},{**0:aa},"
            "{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2},{(<#:>(Mli)):li},{(<**81:>(Mbt1)):bt1},"
            "{(<**82:>(Mbt2)):bt2},{(<**9:>(Mpp)):pp},{(Mpli):pli}");
  EXPECT_EQ(ws.PortPlans[1].PrimaryLine, "SP1 Service");
  EXPECT_EQ(ws.PortPlans[1].DigitMap, "(<P2P>(Mp2p)|#|**1(Msp1)|**9(Mpp)|(Mpli))");
  EXPECT_EQ(ws.PortPlans[1].OutboundCallRoute,
            "{(<P2P:>@@.):sp1},{(<#:>):ph1},{(<**1:>(Msp1)):sp1},{(<**9:>(Mpp)):pp},"
            "{(Mpli):pli}");
  EXPECT_EQ(ws.AutoAttendantDigitMap,
            "(<P2P>(Mp2p)|411|<00:$1>|0|**1(Msp1)|**2(Msp2)|#(Mli)|**81(Mbt1)|**82(Mbt2)|"
            "**9(Mpp)|(Mpli))");
  EXPECT_EQ(ws.AutoAttendantOutboundCallRoute,
            "{(<P2P:>@@.):sp1},{411:sp1},{0:ph1,ph2},{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2},"
            "{(<#:>(Mli)):li},{(<**81:>(Mbt1)):bt1},{(<**82:>(Mbt2)):bt2},{(<**9:>(Mpp)):pp},"
            "{(Mpli):pli}");
  // The 411 redirect is requested without a number, so the rule falls back to plain {411:sp1} and
  // the warning names PH1, as this model has two ports.
  EXPECT_EQ(ws.Warnings,
            WarningList{"411 'Redirect To:' requested (PH1) but target phone number not "
                        "specified: 411 'Redirect To:' request ignored"});
}

// The texts of PH1 on a port with nothing else set: "**9" and the closing
// pieces only.
constexpr std::string_view kBareMap = "(**9(Mpp)|(Mpli))";
constexpr std::string_view kBareRoute = "{(<**9:>(Mpp)):pp},{(Mpli):pli}";
// The auto attendant texts are written even when the port's auto attendant flag is not set. That
// flag decides whether the phone gets its own piece for reaching the attendant.
constexpr std::string_view kBareAAMap = "(<00:$1>|0|**9(Mpp)|(Mpli))";
// On a one-port model 0 rings "ph"; on a two-port model the same piece reads {0:ph1,ph2}.
constexpr std::string_view kBareAARoute = "{0:ph},{(<**9:>(Mpp)):pp},{(Mpli):pli}";

struct PortCase {
  std::string_view name;
  int model;
  // Runs on a blank configuration of the row's model, so it has to set everything the row depends
  // on.
  std::function<void(Configuration&)> setup;
  PortTexts expected;
};

// Sets flags of port 0 only. It takes a value with each flag, because several rows depend on the
// difference between 1 and other values.
void Flags(Configuration& c, std::initializer_list<std::pair<int, Flag>> flags) {
  for (auto [flag, value] : flags) c.portFlag(0, flag) = value;
}

// In each row the expected texts come in the order digit map, route, auto attendant map, auto
// attendant route, then warnings. A feature shows up as one piece placed before the closing **9
// and (Mpli) pieces of the bare texts.
const PortCase kPortCases[] = {
    {"nothing set",
     Model::OBi100,
     [](Configuration&) {},
     {std::string(kBareMap),
      std::string(kBareRoute),
      std::string(kBareAAMap),
      std::string(kBareAARoute),
      {}}},
    {"single stage dialing with an empty trunk replaces the ad hoc gateway",
     Model::OBi100,
     [](Configuration& c) {
       // Enable alone is enough to displace the ad hoc gateway, whose [1-9]x?*(Mpli) piece is
       // missing from all four texts though its flag is 1.
       c.singleStage.Enable = 1;
       Flags(c, {{PortFlag::AdHocGatewayEnable, 1}});
     },
     {"(<P2P>(Mp2p)|**9(Mpp)|(Mpli))",
      "{(<P2P:>@@.):},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(<P2P>(Mp2p)|<00:$1>|0|**9(Mpp)|(Mpli))",
      "{(<P2P:>@@.):},{0:ph},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"single stage dialing over OBiTALK",
     Model::OBi100,
     [](Configuration& c) {
       c.singleStage.Enable = 1;
       // With this trunk there is no P2P piece. The gateway pattern takes its place, ending in @@.
       // instead of (Mpli) and routed to pp.
       c.singleStage.Trunk = "OBiTALK";
       Flags(c, {{PortFlag::AdHocGatewayEnable, 1}});
     },
     {"([1-9]x?*@@.|**9(Mpp)|(Mpli))",
      "{([1-9]x?*@@.):pp},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "([1-9]x?*@@.|<00:$1>|0|**9(Mpp)|(Mpli))",
      "{([1-9]x?*@@.):pp},{0:ph},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"single stage dialing Enable 2 is off, so the ad hoc gateway stays",
     Model::OBi100,
     [](Configuration& c) {
       // Differs from the row before by this value alone. The ending (Mpli) rather than @@. shows
       // that the gateway piece was written and not the single stage one.
       c.singleStage.Enable = 2;
       c.singleStage.Trunk = "OBiTALK";
       Flags(c, {{PortFlag::AdHocGatewayEnable, 1}});
     },
     {"([1-9]x?*(Mpli)|**9(Mpp)|(Mpli))",
      "{([1-9]x?*(Mpli)):pp},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "([1-9]x?*(Mpli)|<00:$1>|0|**9(Mpp)|(Mpli))",
      "{([1-9]x?*(Mpli)):pp},{0:ph},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"911 without a trunk warns once and ignores the redirect",
     Model::OBi100,
     [](Configuration& c) {
       Flags(c, {{PortFlag::NineOneOneEnable, 1}, {PortFlag::NineOneOneRedirectEnable, 1}});
       // The number is valid but is not looked at: without a trunk the whole 911 request is
       // dropped, with one warning and no second one about the redirect.
       c.portString(0, PortString::NineOneOneRedirectTo) = "5550100";
     },
     {std::string(kBareMap),
      std::string(kBareRoute),
      std::string(kBareAAMap),
      std::string(kBareAARoute),
      {"911 support requested but target trunk not specified: 911 support request ignored"}}},
    {"911 redirect stays out of the auto attendant",
     Model::OBi100,
     [](Configuration& c) {
       // The map still accepts 911 as dialed; the replacement happens in the route, where
       // <911:5550100> swaps the digits before the call goes to sp2.
       Flags(c, {{PortFlag::NineOneOneEnable, 1}, {PortFlag::NineOneOneRedirectEnable, 1}});
       c.portString(0, PortString::NineOneOneTrunk) = "SP2";
       c.portString(0, PortString::NineOneOneRedirectTo) = "5550100";
     },
     {"(911|**9(Mpp)|(Mpli))",
      "{(<911:5550100>):sp2},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      std::string(kBareAAMap),
      std::string(kBareAARoute),
      {}}},
    {"411 redirect number reaches the auto attendant",
     Model::OBi110,
     [](Configuration& c) {
       // Same shape as the 911 redirect, except that the rule and its map piece are also given to
       // the auto attendant.
       Flags(c, {{PortFlag::FourOneOneEnable, 1}, {PortFlag::FourOneOneRedirectEnable, 1}});
       c.portString(0, PortString::FourOneOneTrunk) = "SP1";
       c.portString(0, PortString::FourOneOneRedirectTo) = "5550100";
     },
     {"(411|**9(Mpp)|(Mpli))",
      "{(<411:5550100>):sp1},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(411|<00:$1>|0|**9(Mpp)|(Mpli))",
      "{(<411:5550100>):sp1},{0:ph},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"411 redirect without a number warns and routes plainly",
     Model::OBi110,
     [](Configuration& c) {
       Flags(c, {{PortFlag::FourOneOneEnable, 1}, {PortFlag::FourOneOneRedirectEnable, 1}});
       // A trunk without a redirect number keeps the 411 service: the call goes out unchanged as
       // {411:li}, and only the redirect is ignored.
       c.portString(0, PortString::FourOneOneTrunk) = "LINE";
     },
     {"(411|**9(Mpp)|(Mpli))",
      "{411:li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(411|<00:$1>|0|**9(Mpp)|(Mpli))",
      "{411:li},{0:ph},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {"411 'Redirect To:' requested but target phone number not specified: 411 'Redirect To:' "
       "request ignored"}}},
    {"a lone Bluetooth trunk uses **8",
     Model::OBi200,
     [](Configuration& c) {
       // The digit after **8 is needed only to tell two Bluetooth trunks apart. BT2 by itself
       // therefore gets **8, not **82.
       Flags(c, {{PortFlag::BT2Enable, 1}});
     },
     {"(**8(Mbt2)|**9(Mpp)|(Mpli))",
      "{(<**8:>(Mbt2)):bt2},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(<00:$1>|0|**8(Mbt2)|**9(Mpp)|(Mpli))",
      "{0:ph},{(<**8:>(Mbt2)):bt2},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"a Bluetooth partner flag counts when not 0, the trunk itself only when 1",
     Model::OBi200,
     [](Configuration& c) {
       // The value 2 on BT2 is enough to move BT1 from **8 to **81, but not enough to give BT2 a
       // rule of its own.
       Flags(c, {{PortFlag::BT1Enable, 1}, {PortFlag::BT2Enable, 2}});
     },
     {"(**81(Mbt1)|**9(Mpp)|(Mpli))",
      "{(<**81:>(Mbt1)):bt1},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(<00:$1>|0|**81(Mbt1)|**9(Mpp)|(Mpli))",
      "{0:ph},{(<**81:>(Mbt1)):bt1},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"LINE on OBi110 with direct access",
     Model::OBi110,
     [](Configuration& c) {
       Flags(c, {{PortFlag::LINEEnable, 1}});
       // On this model calls over the line use **8, which leaves "#" free for direct access. The
       // direct access piece is for the phone alone and is missing from the auto attendant texts.
       c.trunkFlag(Trunk::LINE, TrunkFlag::DirectAccessEnable) = 1;
     },
     {"(#|**8(Mli)|**9(Mpp)|(Mpli))",
      "{(<#:>):li},{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(<00:$1>|0|**8(Mli)|**9(Mpp)|(Mpli))",
      "{0:ph},{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"LINE on OBi300 with direct access",
     Model::OBi300,
     [](Configuration& c) {
       Flags(c, {{PortFlag::LINEEnable, 1}});
       // Here "#" is the prefix for numbers over the line, so direct access moves to "##". Compare
       // the OBi110 row, which has the same settings.
       c.trunkFlag(Trunk::LINE, TrunkFlag::DirectAccessEnable) = 1;
     },
     {"(##|#(Mli)|**9(Mpp)|(Mpli))",
      "{(<##:>):li},{(<#:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(<00:$1>|0|#(Mli)|**9(Mpp)|(Mpli))",
      "{0:ph},{(<#:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"LINE on OBi100 adds nothing",
     Model::OBi100,
     [](Configuration& c) {
       Flags(c, {{PortFlag::LINEEnable, 1}});
       // The same two settings as in the LINE rows before, yet the texts stay bare: the model
       // decides whether the line is used at all.
       c.trunkFlag(Trunk::LINE, TrunkFlag::DirectAccessEnable) = 1;
     },
     {std::string(kBareMap),
      std::string(kBareRoute),
      std::string(kBareAAMap),
      std::string(kBareAARoute),
      {}}},
    {"voice gateways follow the service providers",
     Model::OBi110,
     [](Configuration& c) {
       // The flags are given in reverse on purpose: the pieces must follow the builder's fixed
       // order, SP2, VG3, VG7, not the order of setting.
       Flags(c, {{PortFlag::VG7Enable, 1}, {PortFlag::VG3Enable, 1}, {PortFlag::SP2Enable, 1}});
     },
     {"(**2(Msp2)|**3(Mvg3)|**7(Mvg7)|**9(Mpp)|(Mpli))",
      "{(<**2:>(Msp2)):sp2},{(<**3:>(Mvg3)):vg3},{(<**7:>(Mvg7)):vg7},{(<**9:>(Mpp)):pp},"
      "{(Mpli):pli}",
      "(<00:$1>|0|**2(Msp2)|**3(Mvg3)|**7(Mvg7)|**9(Mpp)|(Mpli))",
      "{0:ph},{(<**2:>(Msp2)):sp2},{(<**3:>(Mvg3)):vg3},{(<**7:>(Mvg7)):vg7},"
      "{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"VG3 before VG4 before VG6, whatever the order they are ticked in",
     Model::OBi110,
     [](Configuration& c) {
       Flags(c, {{PortFlag::VG6Enable, 1}, {PortFlag::VG4Enable, 1}, {PortFlag::VG3Enable, 1}});
     },
     {"(**3(Mvg3)|**4(Mvg4)|**6(Mvg6)|**9(Mpp)|(Mpli))",
      "{(<**3:>(Mvg3)):vg3},{(<**4:>(Mvg4)):vg4},{(<**6:>(Mvg6)):vg6},{(<**9:>(Mpp)):pp},"
      "{(Mpli):pli}",
      "(<00:$1>|0|**3(Mvg3)|**4(Mvg4)|**6(Mvg6)|**9(Mpp)|(Mpli))",
      "{0:ph},{(<**3:>(Mvg3)):vg3},{(<**4:>(Mvg4)):vg4},{(<**6:>(Mvg6)):vg6},"
      "{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"a second dial tone flag other than 0 adds the suffix, even with no tone",
     Model::OBi100,
     [](Configuration& c) {
       // This flag is tested against 0, unlike the enable flags, which count only when 1. With an
       // empty tone the suffix is {t=}, and it is added to **9 as well as to **1.
       Flags(c, {{PortFlag::SP1Enable, 1}, {PortFlag::SecondDialToneEnable, 2}});
     },
     {"(**1{t=}(Msp1)|**9{t=}(Mpp)|(Mpli))",
      "{(<**1:>(Msp1)):sp1},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      "(<00:$1>|0|**1(Msp1)|**9(Mpp)|(Mpli))",
      "{0:ph},{(<**1:>(Msp1)):sp1},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
      {}}},
    {"flags other than 1 are off",
     Model::OBi100,
     [](Configuration& c) {
       // Covers a negative value as well as 2, so a test for "not 0" or "greater than 0" in place
       // of "equal to 1" would fail here.
       Flags(c, {{PortFlag::SP1Enable, 2},
                 {PortFlag::AutoAttendantEnable, -1},
                 {PortFlag::SpeedDialEnable, 2},
                 {PortFlag::AdHocGatewayEnable, 2},
                 {PortFlag::NineOneOneEnable, 2}});
     },
     {std::string(kBareMap),
      std::string(kBareRoute),
      std::string(kBareAAMap),
      std::string(kBareAARoute),
      {}}},
};

TEST(BuildPortPlan, Cases) {
  for (const auto& c : kPortCases) {
    Configuration config = Blank(c.model);
    c.setup(config);
    // Compares the texts and warnings as one value, so a failing row prints all of them together
    // with its name.
    EXPECT_EQ(BuildPh1(config), c.expected) << c.name;
  }
}

TEST(BuildPortPlan, WarningsNameThePortOnTwoPortModels) {
  Configuration c = Blank(Model::OBi302);
  // Neither port has a trunk for 911, so each call adds one warning. Both are still there at the
  // end, in call order: warnings gather in the workspace from port to port.
  for (int port : {0, 1}) c.portFlag(port, PortFlag::NineOneOneEnable) = 1;
  GenerationWorkspace ws;
  BuildPortPlan(c, ws, 0);
  BuildPortPlan(c, ws, 1);
  EXPECT_EQ(ws.Warnings,
            (WarningList{"911 support requested (PH1) but target trunk not specified: 911 "
                         "support request ignored",
                         "911 support requested (PH2) but target trunk not specified: 911 "
                         "support request ignored"}));
}

TEST(BuildPortPlan, StartsEveryTextAfresh) {
  Configuration c = Blank(Model::OBi100);
  GenerationWorkspace ws;
  // The old values look like half-built texts, with an open bracket and a trailing separator. A
  // builder that appended without clearing first would carry "old" into the result.
  ws.PortPlans[0] = {"old", "(old|", "old,"};
  ws.AutoAttendantDigitMap = "(old|";
  ws.AutoAttendantOutboundCallRoute = "old,";
  BuildPortPlan(c, ws, 0);
  EXPECT_EQ(ws.PortPlans[0].DigitMap, kBareMap);
  EXPECT_EQ(ws.PortPlans[0].OutboundCallRoute, kBareRoute);
  EXPECT_EQ(ws.AutoAttendantDigitMap, kBareAAMap);
  EXPECT_EQ(ws.AutoAttendantOutboundCallRoute, kBareAARoute);
}

TEST(PrimaryLineText, NamesTheTrunkOfThePort) {
  // Only LINE and the Bluetooth trunks have names of their own. Other tokens get " Service"
  // appended without a check, so an empty token gives " Service" with its leading space.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"LINE", "PSTN Line"},  {"BT1", "OBiBlueTooth"}, {"BT2", "OBiBlueTooth 2"},
      {"SP3", "SP3 Service"}, {"VG6", "VG6 Service"},  {"", " Service"}};
  for (auto [token, text] : cases) {
    Configuration c = Blank(Model::OBi200);
    c.portString(0, PortString::PrimaryLine) = std::string(token);
    GenerationWorkspace ws;
    BuildPortPlan(c, ws, 0);
    EXPECT_EQ(ws.PortPlans[0].PrimaryLine, text) << token;
  }
}

TEST(RouteToken, LowersTokensAndShortensLine) {
  // The short form needs LINE in capitals exactly: "Line" is merely lowered to "line".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"LINE", "li"}, {"Line", "line"}, {"SP1", "sp1"}, {"BT2", "bt2"}, {"VG6", "vg6"}};
  for (auto [token, expected] : cases) EXPECT_EQ(RouteToken(token), expected) << token;
}

TEST(WarningPrefix, NamesThePortOnlyOnTwoPortModels) {
  // The prefix brings the spaces on both sides, so it goes straight between "requested" and "but"
  // with or without a port name.
  EXPECT_EQ(WarningPrefix(Blank(Model::OBi110), 0), " ");
  EXPECT_EQ(WarningPrefix(Blank(Model::OBi202), 0), " (PH1) ");
  EXPECT_EQ(WarningPrefix(Blank(Model::OBi302), 1), " (PH2) ");
}

}  // namespace
}  // namespace routelark
