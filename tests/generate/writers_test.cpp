// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "generate/run.h"
#include "generate/user_digit_maps.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

using testing::Blank;
using testing::JoinLines;

// Pins the exact output of the XML and text listing writers by handing them workspaces filled in
// by hand. The configuration supplies the model, while plans, routes, speed dials and warnings
// come from the workspace. Two shared workspaces feed both writers, which shows how the same data
// is grouped and labelled in each format. The expected XML lines end in LF and the listing lines
// in CR LF. Smaller tests cover the slots of user digit maps and the escaping of names and values.
constexpr Timestamp kMonday{2013, 8, 5, 14, 5, 9, 1};

// What the rules leave for an OBi110 on SP1 and LINE with one warning.
GenerationWorkspace Obi110Workspace() {
  GenerationWorkspace ws;
  ws.PortPlans[0] = {"SP1 Service", "(**1(Msp1)|**8(Mli)|**9(Mpp)|(Mpli))",
                     "{(<**1:>(Msp1)):sp1},{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}"};
  // The leading 1 gets the trunk written; SP3 in Obi202Workspace has 0 there and appears in
  // neither expected output. The A becomes the value of X_ServProvProfile and places the digit map
  // under ITSP Profile A, which is VoiceProfile.1 in the XML.
  ws.TrunkPlans[Trunk::SP1] = {1, "A", "{ph}", "([2-9]11S0|[2-9]xx[2-9]xxxxxx)"};
  ws.TrunkPlans[Trunk::LINE] = {1, "", "{ph}", "(<555>[2-9]xxxxxx)"};
  ws.AutoAttendantDigitMap = "(<00:$1>|0|**1(Msp1)|**8(Mli)|**9(Mpp)|(Mpli))";
  ws.AutoAttendantOutboundCallRoute =
      "{0:ph},{(<**1:>(Msp1)):sp1},{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}";
  // The two literals join into one warning. The listing prints it under a heading at the end,
  // while the XML is expected without it.
  ws.Warnings = {
      "Fork Calls To requested (SP1) but no destinations specified: Fork Calls To "
      "ignored"};
  return ws;
}

TEST(WriteXml, Obi110Example) {
  // The header shows kMonday as time, then month/day/year padded to two digits, so 8 and 5 give
  // 08/05, then the weekday. SP1 takes two objects, because its digit map belongs to the profile
  // and its inbound route to the line. LINE has an empty profile field and keeps both in its X_FXO
  // object.
  const std::string expected = JoinLines(
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
       "<!-- OBi Configuration File (14:05:09     08/05/2013, Monday) -->",
       "<ParameterList>",
       "  <O>",
       "    <N>VoiceService.1.X_FXS.1.</N>",
       "    <P>",
       "      <N>DigitMap</N>",
       "      <V>(**1(Msp1)|**8(Mli)|**9(Mpp)|(Mpli))</V>",
       "    </P>",
       "    <P>",
       "      <N>OutboundCallRoute</N>",
       "      <V>{(&lt;**1:&gt;(Msp1)):sp1},{(&lt;**8:&gt;(Mli)):li},{(&lt;**9:&gt;(Mpp)):pp},"
       "{(Mpli):pli}</V>",
       "    </P>",
       "    <P>",
       "      <N>PrimaryLine</N>",
       "      <V>SP1 Service</V>",
       "    </P>",
       "  </O>",
       "  <O>",
       "    <N>VoiceService.1.VoiceProfile.1.</N>",
       "    <P>",
       "      <N>DigitMap</N>",
       "      <V>([2-9]11S0|[2-9]xx[2-9]xxxxxx)</V>",
       "    </P>",
       "  </O>",
       "  <O>",
       "    <N>VoiceService.1.VoiceProfile.1.Line.1.</N>",
       "    <P>",
       "      <N>X_ServProvProfile</N>",
       "      <V>A</V>",
       "    </P>",
       "    <P>",
       "      <N>X_InboundCallRoute</N>",
       "      <V>{ph}</V>",
       "    </P>",
       "  </O>",
       "  <O>",
       "    <N>VoiceService.1.X_FXO.1.</N>",
       "    <P>",
       "      <N>DigitMap</N>",
       "      <V>(&lt;555&gt;[2-9]xxxxxx)</V>",
       "    </P>",
       "    <P>",
       "      <N>InboundCallRoute</N>",
       "      <V>{ph}</V>",
       "    </P>",
       "  </O>",
       "  <O>",
       "    <N>VoiceService.1.X_AA.1.</N>",
       "    <P>",
       "      <N>DigitMap</N>",
       "      <V>(&lt;00:$1&gt;|0|**1(Msp1)|**8(Mli)|**9(Mpp)|(Mpli))</V>",
       "    </P>",
       "    <P>",
       "      <N>OutboundCallRoute</N>",
       "      <V>{0:ph},{(&lt;**1:&gt;(Msp1)):sp1},{(&lt;**8:&gt;(Mli)):li},"
       "{(&lt;**9:&gt;(Mpp)):pp},{(Mpli):pli}</V>",
       "    </P>",
       "  </O>",
       "</ParameterList>"},
      "\n");
  EXPECT_EQ(WriteXml(Blank(Model::OBi110), Obi110Workspace(), kMonday), expected);
}

TEST(WriteTextListing, Obi110Example) {
  // One empty line separates parameters and two separate groups. SP1's profile digit map and its
  // service parameters form one group here, although the XML splits them into two objects. Values
  // are printed without escaping.
  const std::string expected = JoinLines(
      {"Device: OBi110",
       "",
       "",
       "Physical Interfaces -> PHONE Port -> DigitMap: (**1(Msp1)|**8(Mli)|**9(Mpp)|(Mpli))",
       "",
       "Physical Interfaces -> PHONE Port -> OutboundCallRoute: "
       "{(<**1:>(Msp1)):sp1},{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
       "",
       "Physical Interfaces -> PHONE Port -> PrimaryLine: SP1 Service",
       "",
       "",
       "Service Providers -> ITSP Profile A -> General -> DigitMap: "
       "([2-9]11S0|[2-9]xx[2-9]xxxxxx)",
       "",
       "Voice Services -> SP1 Service -> X_ServProvProfile: A",
       "",
       "Voice Services -> SP1 Service -> X_InboundCallRoute: {ph}",
       "",
       "",
       "Physical Interfaces -> LINE Port -> DigitMap: (<555>[2-9]xxxxxx)",
       "",
       "Physical Interfaces -> LINE Port -> InboundCallRoute: {ph}",
       "",
       "",
       "Voice Services -> Auto Attendant -> DigitMap: "
       "(<00:$1>|0|**1(Msp1)|**8(Mli)|**9(Mpp)|(Mpli))",
       "",
       "Voice Services -> Auto Attendant -> OutboundCallRoute: "
       "{0:ph},{(<**1:>(Msp1)):sp1},{(<**8:>(Mli)):li},{(<**9:>(Mpp)):pp},{(Mpli):pli}",
       "",
       "",
       "Warnings:",
       "Fork Calls To requested (SP1) but no destinations specified: Fork Calls To ignored"},
      "\r\n");
  EXPECT_EQ(WriteTextListing(Blank(Model::OBi110), Obi110Workspace()), expected);
}

// Two ports, a Bluetooth trunk, a voice gateway, OBiTALK, speed dials and
// every user digit map: the rest of both formats.
GenerationWorkspace Obi202Workspace() {
  GenerationWorkspace ws;
  ws.PortPlans[0] = {"PSTN Line", "(m1)", "r1"};
  ws.PortPlans[1] = {"OBiBlueTooth 2", "(m2)", "r2"};
  ws.TrunkPlans[Trunk::BT2] = {1, "", "{bt}", "(b2)"};
  // The empty inbound route drops that parameter, so the VG6 object is expected with a DigitMap
  // alone.
  ws.TrunkPlans[Trunk::VG6] = {1, "", "", "(v6)"};
  ws.TrunkPlans[Trunk::SP3] = {0, "C", "{unused}", "(unused)"};
  ws.AutoAttendantDigitMap = "(a)";
  ws.AutoAttendantOutboundCallRoute = "{a}";
  ws.P2PInboundCallRoute = "{p}";
  // The second entry has two equals signs: the name is 12, the number 123456789, and the trailing
  // 7 is not written.
  ws.SpeedDials = {"5=987654321", "12=123456789=7"};
  ws.TocDigitMap = "(toc)";
  ws.TscDigitMap = "(tsc)";
  ws.P2pDigitMap = "(p2p)";
  return ws;
}

// Builds one expected XML object. JoinLines ends the last line too, so pieces can be appended
// directly. Names and values go in as given, so callers must pass text that is already escaped.
std::string Object(std::string_view name,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> params) {
  std::string text = JoinLines({"  <O>", "    <N>" + std::string(name) + "</N>"}, "\n");
  for (auto [n, v] : params) {
    text += JoinLines({"    <P>", "      <N>" + std::string(n) + "</N>",
                       "      <V>" + std::string(v) + "</V>", "    </P>"},
                      "\n");
  }
  return text + "  </O>\n";
}

// Objects are expected in a fixed order: ports, trunks, auto attendant, OBiTALK, speed dials, user
// digit maps. Trunks are numbered within their own kind, so BT2 becomes X_BT.2 and VG6 becomes
// X_VoiceGateway.6.
TEST(WriteXml, TwoPortsAndEveryOptionalObject) {
  const std::string expected =
      JoinLines(
          {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
           "<!-- OBi Configuration File (23:59:58     12/31/1999, Friday) -->", "<ParameterList>"},
          "\n") +
      Object("VoiceService.1.X_FXS.1.",
             {{"DigitMap", "(m1)"}, {"OutboundCallRoute", "r1"}, {"PrimaryLine", "PSTN Line"}}) +
      Object(
          "VoiceService.1.X_FXS.2.",
          {{"DigitMap", "(m2)"}, {"OutboundCallRoute", "r2"}, {"PrimaryLine", "OBiBlueTooth 2"}}) +
      Object("VoiceService.1.X_BT.2.", {{"DigitMap", "(b2)"}, {"InboundCallRoute", "{bt}"}}) +
      Object("VoiceService.1.X_VoiceGateway.6.", {{"DigitMap", "(v6)"}}) +
      Object("VoiceService.1.X_AA.1.", {{"DigitMap", "(a)"}, {"OutboundCallRoute", "{a}"}}) +
      Object("VoiceService.1.X_P2P.1.", {{"InboundCallRoute", "{p}"}}) +
      Object("SpeedDial.", {{"5", "PP(987654321)"}, {"12", "PP(123456789)"}}) +
      Object("UserDigitMap.8.", {{"Label", "toc"}, {"DigitMap", "(toc)"}}) +
      Object("UserDigitMap.9.", {{"Label", "tsc"}, {"DigitMap", "(tsc)"}}) +
      Object("UserDigitMap.10.", {{"Label", "p2p"}, {"DigitMap", "(p2p)"}}) + "</ParameterList>\n";
  // The last number of the timestamp selects the weekday text, 5 for Friday here and 1 for Monday
  // in kMonday.
  EXPECT_EQ(WriteXml(Blank(Model::OBi202), Obi202Workspace(), {1999, 12, 31, 23, 59, 58, 5}),
            expected);
}

// Speed dial numbers gain an ob prefix in the listing: 5=987654321 is shown as PP(ob987654321),
// whereas the XML holds PP(987654321). A user digit map gets a heading with its label and map
// directly below, without an empty line between them. The workspace has no warnings, so the
// Warnings heading is left out as well.
TEST(WriteTextListing, TwoPortsAndEveryOptionalPart) {
  const std::string expected =
      JoinLines({"Device: OBi302",
                 "",
                 "",
                 "Physical Interfaces -> PHONE Port 1 -> DigitMap: (m1)",
                 "",
                 "Physical Interfaces -> PHONE Port 1 -> OutboundCallRoute: r1",
                 "",
                 "Physical Interfaces -> PHONE Port 1 -> PrimaryLine: PSTN Line",
                 "",
                 "",
                 "Physical Interfaces -> PHONE Port 2 -> DigitMap: (m2)",
                 "",
                 "Physical Interfaces -> PHONE Port 2 -> OutboundCallRoute: r2",
                 "",
                 "Physical Interfaces -> PHONE Port 2 -> PrimaryLine: OBiBlueTooth 2",
                 "",
                 "",
                 "Voice Services -> OBiBlueTooth 2 -> DigitMap: (b2)",
                 "",
                 "Voice Services -> OBiBlueTooth 2 -> InboundCallRoute: {bt}",
                 "",
                 "",
                 "Voice Services -> Gateways and Trunk Groups -> Voice Gateway6 -> DigitMap: (v6)",
                 "",
                 "",
                 "Voice Services -> Auto Attendant -> DigitMap: (a)",
                 "",
                 "Voice Services -> Auto Attendant -> OutboundCallRoute: {a}",
                 "",
                 "",
                 "Voice Services -> OBiTALK Service -> InboundCallRoute: {p}",
                 "",
                 "",
                 "User Settings -> Speed Dials -> 5: PP(ob987654321)",
                 "",
                 "User Settings -> Speed Dials -> 12: PP(ob123456789)",
                 "",
                 "",
                 "User Settings -> User Defined Digit Maps -> User Defined Digit Map8",
                 "Label: toc",
                 "DigitMap: (toc)",
                 "",
                 "",
                 "User Settings -> User Defined Digit Maps -> User Defined Digit Map9",
                 "Label: tsc",
                 "DigitMap: (tsc)",
                 "",
                 "",
                 "User Settings -> User Defined Digit Maps -> User Defined Digit Map10",
                 "Label: p2p",
                 "DigitMap: (p2p)"},
                "\r\n");
  EXPECT_EQ(WriteTextListing(Blank(Model::OBi302), Obi202Workspace()), expected);
}

// Maps that are not empty keep the order toc, tsc, p2p and are packed against slot 10, so the
// first of n maps takes slot 11 - n. With toc and p2p filled, toc gets 9; adding tsc moves toc
// down to 8. An empty map takes no slot.
TEST(UserDigitMapSlots, TheLastMapTakesSlotTen) {
  const struct {
    std::string_view toc, tsc, p2p;
    std::vector<std::pair<int, std::string_view>> slots;
  } cases[] = {
      {"", "", "", {}},
      {"", "", "(p)", {{10, "p2p"}}},
      {"(t)", "", "(p)", {{9, "toc"}, {10, "p2p"}}},
      {"(t)", "(s)", "", {{9, "toc"}, {10, "tsc"}}},
      {"(t)", "(s)", "(p)", {{8, "toc"}, {9, "tsc"}, {10, "p2p"}}},
  };
  for (const auto& c : cases) {
    GenerationWorkspace ws;
    ws.TocDigitMap = c.toc;
    ws.TscDigitMap = c.tsc;
    ws.P2pDigitMap = c.p2p;
    std::vector<std::pair<int, std::string_view>> slots;
    for (const auto& map : UserDigitMapSlots(ws)) slots.emplace_back(map.slot, map.label);
    EXPECT_EQ(slots, c.slots) << c.toc << c.tsc << c.p2p;
  }
}

// The speed dial entry splits at its equals sign, and the writer does not insist on nine digits
// after it. An ampersand that already begins an entity is escaped again, so a reader gets back the
// original characters instead of a bare angle bracket.
TEST(WriteXml, EscapesSpeedDialNamesAndEveryValue) {
  GenerationWorkspace ws;
  ws.SpeedDials = {"5<&>=a'b\"c&lt;"};
  ws.AutoAttendantDigitMap = "'<>'";
  const std::string xml = WriteXml(Blank(Model::OBi100), ws, kMonday);
  EXPECT_NE(xml.find(Object("SpeedDial.", {{"5&lt;&amp;&gt;", "PP(a&apos;b&quot;c&amp;lt;)"}})),
            std::string::npos);
  // The indentation and line end in the pattern make it match a whole value, not a part of one.
  EXPECT_NE(xml.find("      <V>&apos;&lt;&gt;&apos;</V>\n"), std::string::npos);
}

}  // namespace
}  // namespace routelark
