// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "generate/run.h"
#include "model/defaults.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

using testing::Blank;
using testing::JoinLines;

// Runs whole configurations through generation and checks what comes out at the far end. Some
// tests call RunGeneration and look into the returned workspace at the trunk plans and warnings,
// while others call GenerateOutputBytes and compare the finished bytes. Expected texts are matched
// byte for byte, so spacing, blank lines and line ends count as much as the rules themselves. The
// fixed time below keeps the output repeatable, and the same value has to reach both WriteXml and
// GenerateOutputBytes for their bytes to agree.
constexpr Timestamp kWhen{2013, 8, 5, 14, 5, 9, 1};

TEST(RunGeneration, Obi110DefaultsEndToEnd) {
  // JoinLines puts CR LF after each entry, the last one included. Neighbouring literals without a
  // comma between them form a single line, so a comma added or lost inside a long rule changes the
  // number of lines. One empty entry separates settings and two separate sections.
  const std::string expected = JoinLines(
      {"Device: OBi110",
       "",
       "",
       "Physical Interfaces -> PHONE Port -> DigitMap: "
       "([1-9]x?*(Mpli)|[1-9]|[1-9]x|911|#|**0|***|**1(Msp1)|**2(Msp2)|**8(Mli)|**9(Mpp)|(Mpli))",
       "",
       "Physical Interfaces -> PHONE Port -> OutboundCallRoute: "
       "{([1-9]x?*(Mpli)):pp},{911:li},{(<#:>):li},{**0:aa},{***:aa2},{(<**1:>(Msp1)):sp1},"
       "{(<**2:>(Msp2)):sp2},{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
       "",
       "Physical Interfaces -> PHONE Port -> PrimaryLine: PSTN Line",
       "",
       "",
       "Service Providers -> ITSP Profile A -> General -> DigitMap: "
       "(<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx|(00|011)xx.)",
       "",
       "Voice Services -> SP1 Service -> X_ServProvProfile: A",
       "",
       "Voice Services -> SP1 Service -> X_InboundCallRoute: {ph}",
       "",
       "",
       "Service Providers -> ITSP Profile B -> General -> DigitMap: "
       "(<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx|(00|011)xx.)",
       "",
       "Voice Services -> SP2 Service -> X_ServProvProfile: B",
       "",
       "Voice Services -> SP2 Service -> X_InboundCallRoute: {ph}",
       "",
       "",
       "Physical Interfaces -> LINE Port -> DigitMap: "
       "([2-9]11S0|[2-9]xxxxxx|[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx|(00|011)xx.)",
       "",
       "Physical Interfaces -> LINE Port -> InboundCallRoute: {ph}",
       "",
       "",
       "Voice Services -> Auto Attendant -> DigitMap: "
       "([1-9]x?*(Mpli)|[1-9]|[1-9]x|<00:$1>|0|**1(Msp1)|**2(Msp2)|**8(Mli)|**9(Mpp)|(Mpli))",
       "",
       "Voice Services -> Auto Attendant -> OutboundCallRoute: "
       "{([1-9]x?*(Mpli)):pp},{0:ph},{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2},"
       "{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}"},
      "\r\n");
  // Goes through the same entry point that picks the writer, so this one comparison covers
  // defaults, rule building, section order and text layout together.
  const GeneratedOutput output =
      GenerateOutputBytes(DefaultConfiguration(Model::OBi110), "Text", kWhen);
  EXPECT_EQ(output.bytes, expected);
  // The defaults switch on no option whose trunk or text is missing, so nothing may be reported.
  EXPECT_TRUE(output.warnings.empty());
}

// The kind is compared as an exact string: lower case, an empty string or a trailing space all
// give the text listing instead of an error.
TEST(GenerateOutputBytes, OnlyTheExactKindXmlWritesXml) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  config.portFlag(0, PortFlag::NineOneOneEnable) = 1;  // no trunk: one warning
  const GenerationWorkspace ws = RunGeneration(config);
  // Stops the test here if the count differs, because comparing two empty warning lists in the
  // loop would prove nothing.
  ASSERT_EQ(ws.Warnings.size(), 1u);
  // Both expected results come straight from the writers on one workspace, so the loop tests only
  // which writer is chosen and not what it writes. Only the XML writer is given the time.
  const std::string xml = WriteXml(config, ws, kWhen);
  const std::string text = WriteTextListing(config, ws);
  // The rows point at the two strings above instead of copying them, so both must outlive the
  // loop.
  const std::pair<std::string_view, const std::string*> cases[] = {
      {"XML", &xml}, {"Text", &text}, {"xml", &text}, {"", &text}, {"XML ", &text}};
  for (auto [kind, expected] : cases) {
    const GeneratedOutput output = GenerateOutputBytes(config, kind, kWhen);
    EXPECT_EQ(output.bytes, *expected) << "kind '" << kind << "'";
    // The warnings have to be the same for either kind, as they come from the run and not from the
    // writer.
    EXPECT_EQ(output.warnings, ws.Warnings) << "kind '" << kind << "'";
  }
}

// With no trunk in use the listing goes straight from the PHONE port section to the Auto Attendant
// section. The **9 rule and the (Mpli) rule remain, since they do not depend on a used trunk.
TEST(RunGeneration, NoTrunkUsedGoesFromPortsToTheAutoAttendant) {
  Configuration config = Blank(Model::OBi110);
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) config.portFlag(1, trunk) = 1;  // PH2: unused
  // On a used trunk this flag without destinations gives a warning. The empty warning list at the
  // end therefore shows that options of an unused trunk are not looked at.
  config.trunkFlag(Trunk::SP1, TrunkFlag::ForkCallsToEnable) = 1;
  const GeneratedOutput output = GenerateOutputBytes(config, "Text", kWhen);
  EXPECT_EQ(
      output.bytes,
      JoinLines({"Device: OBi110", "", "",
                 "Physical Interfaces -> PHONE Port -> DigitMap: (**9(Mpp)|(Mpli))", "",
                 "Physical Interfaces -> PHONE Port -> OutboundCallRoute: "
                 "{(<**9:>(Mpp)):pp},{(Mpli):pli}",
                 "", "Physical Interfaces -> PHONE Port -> PrimaryLine:  Service", "", "",
                 "Voice Services -> Auto Attendant -> DigitMap: (<00:$1>|0|**9(Mpp)|(Mpli))", "",
                 "Voice Services -> Auto Attendant -> OutboundCallRoute: "
                 "{0:ph},{(<**9:>(Mpp)):pp},{(Mpli):pli}"},
                "\r\n"));
  EXPECT_TRUE(output.warnings.empty());
}

// A used voice gateway goes through the digit map step but gets neither an inbound route nor a
// service provider profile.
TEST(RunGeneration, VoiceGatewaysGetOnlyADigitMap) {
  Configuration config = Blank(Model::OBi110);
  config.portFlag(0, Trunk::VG4) = 1;
  // Switches on every option while all the texts stay empty, so each step that runs and needs a
  // text has to leave a warning.
  for (int flag = 0; flag < kTrunkFlagCount; ++flag) config.trunkFlag(Trunk::VG4, flag) = 1;
  const GenerationWorkspace ws = RunGeneration(config);
  // Shows that the gateway counts as used, so the empty fields below are not simply those of a
  // skipped trunk.
  EXPECT_EQ(ws.TrunkPlans[Trunk::VG4].Used, 1);
  EXPECT_EQ(ws.TrunkPlans[Trunk::VG4].InboundCallRoute, "");
  EXPECT_EQ(ws.TrunkPlans[Trunk::VG4].ServProvProfile, "");
  // Both warnings come from the digit map. Trusted Callers and Fork Calls To are on and empty too,
  // and their silence shows that the inbound route was not built.
  EXPECT_EQ(ws.Warnings,
            (WarningList{"User Rules requested (VG4) but user rules not specified: User Rules "
                         "request ignored",
                         "7-Digit Dialing Add Area Code requested (VG4) but area code not "
                         "specified: 7-Digit Dialing Add Area Code request ignored"}));
}

// The order is part of the result: all port warnings come first, PH1 before PH2, then those of
// each trunk in turn.
TEST(RunGeneration, WarningsFollowTheRunOrder) {
  Configuration config = Blank(Model::OBi202);
  for (int port : {0, 1}) config.portFlag(port, PortFlag::NineOneOneEnable) = 1;
  config.portFlag(0, PortFlag::TollFreeRedirectEnable) = 1;
  // SP2 is switched on before SP1, yet SP1's warnings come first, so the order of assignment has
  // no effect.
  config.portFlag(1, Trunk::SP2) = 1;
  config.portFlag(0, Trunk::SP1) = 1;
  for (int trunk : {Trunk::SP1, Trunk::SP2}) {
    for (int flag : {TrunkFlag::UserRulesEnable, TrunkFlag::TrustedCallersEnable,
                     TrunkFlag::ForkCallsToEnable}) {
      config.trunkFlag(trunk, flag) = 1;
    }
  }
  // The fields are enable, trunk, From and To. An empty From and the refused slot 1 give three
  // warnings, which fall between SP1's Trusted Callers and Fork Calls To warnings because the
  // single stage rules are built in the middle of that trunk's inbound route.
  config.singleStage = {1, "SP1", "", "1=2"};
  const GenerationWorkspace ws = RunGeneration(config);
  EXPECT_EQ(
      ws.Warnings,
      (WarningList{
          "911 support requested (PH1) but target trunk not specified: 911 support request "
          "ignored",
          "'Redirect Toll Free Calls To:' requested (PH1) but target trunk not specified: "
          "'Redirect Toll Free Calls To:' request ignored",
          "911 support requested (PH2) but target trunk not specified: 911 support request "
          "ignored",
          "User Rules requested (SP1) but user rules not specified: User Rules request ignored",
          "Trusted Callers requested (SP1) but no Trusted Callers specified: Trusted Callers "
          "ignored",
          "Invalid Single Stage Dialing 'To:' entry: 1=2, ignored",
          "Single Stage Dialing requested but no valid 'From:' entries specified: Single Stage "
          "Dialing InboundCallRoute not generated",
          "Single Stage Dialing requested but no valid 'To:' entries specified: Single Stage "
          "Dialing User Defined Digit Map not generated",
          "Fork Calls To requested (SP1) but no destinations specified: Fork Calls To ignored",
          "User Rules requested (SP2) but user rules not specified: User Rules request ignored",
          "Trusted Callers requested (SP2) but no Trusted Callers specified: Trusted Callers "
          "ignored",
          "Fork Calls To requested (SP2) but no destinations specified: Fork Calls To ignored"}));
}

}  // namespace
}  // namespace routelark
