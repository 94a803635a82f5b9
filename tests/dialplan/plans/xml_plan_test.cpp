// SPDX-License-Identifier: Apache-2.0
// Plans read back from the XML parameter list: what the writer writes for
// a configuration reads as the plan the configuration generates; a file
// written by hand is read as far as it goes, and what it lacks is named.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialplan/plans/from_generation.h"
#include "dialplan/plans/parameter_list.h"
#include "dialplan/plans/xml_plan.h"
#include "dialplan/questions/tester.h"
#include "generate/run.h"
#include "model/defaults.h"

namespace routelark::dialplan {
namespace {

// A configuration is written as XML, read back and compared with the plan generated from it
// directly; other tests feed in hand-written or broken files. ReadParameterList turns bytes into
// objects with decoded parameters, or into an error with a byte position, and DialPlanFromXml
// gives a plan, a list of what is missing and an error. A gap in the file goes into the missing
// list and leaves the error unset, so tests look at the error first and then at the gaps. The
// fixed time keeps the written files independent of the clock.
constexpr Timestamp kWhen{2013, 8, 5, 14, 5, 9, 1};

// Every setting on, with texts that need escaping in XML.
Configuration Everything(int model, const char* singleStageTrunk) {
  Configuration c = DefaultConfiguration(model);
  // The loops cover every port and trunk the configuration has room for, whatever the model, so
  // the generator also meets settings on ones the model may lack.
  for (int port = 0; port < kPortCount; ++port) {
    c.ports[port].flags.fill(1);
    c.portString(port, PortString::PrimaryLine) = "SP2";
    c.portString(port, PortString::NineOneOneTrunk) = "SP1";
    c.portString(port, PortString::FourOneOneTrunk) = "SP1";
  }
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    c.trunks[trunk].flags.fill(1);
    // Holds the characters XML has to escape. The literal &amp; shows up a reader that decodes
    // twice: it would come back as a bare & and the maps would differ.
    c.trunkString(trunk, TrunkString::UserRules) = "<011:00>xx.|'&amp;'x|<*1#:14085551234>";
    c.trunkString(trunk, TrunkString::SevenDigitAddAreaCode) = "415";
    c.trunkString(trunk, TrunkString::TrustedCallers) = "5551234567|(408|650)5551234";
  }
  c.singleStage = {1, singleStageTrunk, "123456789|5551230001", "2=123456789|5=987654321"};
  return c;
}

// Inbound routes by trunk, since the file lists them in its own order.
std::vector<std::pair<std::string, std::string>> Sorted(
    const std::vector<InboundRouteText>& routes) {
  // Pairs sort by trunk and then by route text. Repeated entries stay, so a route written twice
  // still differs from one written once.
  std::vector<std::pair<std::string, std::string>> sorted;
  for (const InboundRouteText& r : routes) sorted.emplace_back(r.trunk, r.route);
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// Dialers and speed dials are compared position by position, so their order counts; only inbound
// routes may come in any order. The size assertions guard the indexing, and when one fails it
// leaves this function but not the calling test.
void ExpectSamePlan(const DialPlan& read, const DialPlan& generated) {
  EXPECT_EQ(read.digitMaps, generated.digitMaps);
  ASSERT_EQ(read.dialers.size(), generated.dialers.size());
  for (std::size_t d = 0; d < read.dialers.size(); ++d) {
    SCOPED_TRACE(generated.dialers[d].name);
    EXPECT_EQ(read.dialers[d].name, generated.dialers[d].name);
    EXPECT_EQ(read.dialers[d].digitMap, generated.dialers[d].digitMap);
    EXPECT_EQ(read.dialers[d].outboundRoute, generated.dialers[d].outboundRoute);
    EXPECT_EQ(read.dialers[d].primaryLine, generated.dialers[d].primaryLine);
  }
  EXPECT_EQ(Sorted(read.inboundRoutes), Sorted(generated.inboundRoutes));
  ASSERT_EQ(read.speedDials.size(), generated.speedDials.size());
  for (std::size_t s = 0; s < read.speedDials.size(); ++s) {
    EXPECT_EQ(read.speedDials[s].slot, generated.speedDials[s].slot);
    EXPECT_EQ(read.speedDials[s].value, generated.speedDials[s].value);
  }
}

TEST(XmlPlan, WhatTheWriterWritesReadsAsTheGeneratedPlan) {
  // Three configurations per model: the plain defaults, and everything switched on with single
  // stage dialing on SP1 and then on OBiTALK.
  std::vector<std::pair<std::string, Configuration>> configs;
  for (int model = 0; model < kModelCount; ++model) {
    configs.emplace_back(std::string(DeviceNames[model]) + " defaults",
                         DefaultConfiguration(model));
    configs.emplace_back(std::string(DeviceNames[model]) + " everything, SP1",
                         Everything(model, "SP1"));
    configs.emplace_back(std::string(DeviceNames[model]) + " everything, OBiTALK",
                         Everything(model, "OBiTALK"));
  }
  for (const auto& [name, config] : configs) {
    SCOPED_TRACE(name);
    const XmlPlan read = DialPlanFromXml(GenerateOutputBytes(config, "XML", kWhen).bytes);
    ASSERT_FALSE(read.error) << read.error->Text();
    // A gap would mean that the writer left out something the reader looks for, so the list must
    // be empty before the plans are worth comparing.
    EXPECT_EQ(read.missing, std::vector<std::string>{});
    ExpectSamePlan(read.plan, DialPlanFromGeneration(config, RunGeneration(config)));
  }
}

// The plan holds what the file offers, the missing list names the rest, and supplying the one
// missing map by hand is enough to make a call work.
TEST(XmlPlan, AHandWrittenFileIsReadAsFarAsItGoes) {
  // No declaration, attributes, unknown objects and parameters, references,
  // SP1 bound to profile B, and a map that names SP2, which is not there.
  const std::string file =
      "<ParameterList version='1'>\n"
      "<O><N>VoiceService.1.X_FXS.1.</N>\n"
      "  <P><N>DigitMap</N><V>(**1(Msp1)|**2(Msp2)|(Mpli))</V></P>\n"
      "  <P><N>OutboundCallRoute</N><V>{(&#60;**1:&#x3e;(Msp1)):sp1},{(Mpli):pli}</V></P>\n"
      "  <P><N>PrimaryLine</N><V>SP1 Service</V></P>\n"
      "  <P><N>RingbackTone</N><V>1</V></P>\n"
      "</O>\n"
      "<O><N>VoiceService.1.VoiceProfile.2.</N><P><N>DigitMap</N><V>(1xxxxxxxxxx)</V></P></O>\n"
      "<O><N>VoiceService.1.VoiceProfile.1.Line.1.</N>\n"
      "  <P><N>X_ServProvProfile</N><V>B</V></P><P><N>X_InboundCallRoute</N><V>{ph}</V></P></O>\n"
      "<O><N>SystemManagement.WebServer.</N><P><N>Port</N><V>80</V></P></O>\n"
      "<O><N>SpeedDial.</N><P><N>5</N><V>PP(987654321)</V></P></O>\n"
      "</ParameterList>\n";
  const XmlPlan read = DialPlanFromXml(file);
  ASSERT_FALSE(read.error) << read.error->Text();
  // The map comes from VoiceProfile.2 although the line sits under VoiceProfile.1, because the
  // line's X_ServProvProfile says B.
  EXPECT_EQ(read.plan.digitMaps.at("sp1"), "(1xxxxxxxxxx)");
  ASSERT_EQ(read.plan.dialers.size(), 1u);
  // The decimal reference &#60; and the hexadecimal &#x3e; are both decoded, to < and >.
  EXPECT_EQ(read.plan.dialers[0].outboundRoute, "{(<**1:>(Msp1)):sp1},{(Mpli):pli}");
  // The file's "SP1 Service" is turned into the short trunk name that routes and maps use.
  EXPECT_EQ(read.plan.dialers[0].primaryLine, "sp1");
  ASSERT_EQ(read.plan.speedDials.size(), 1u);
  EXPECT_EQ(read.plan.speedDials[0].value, "PP(987654321)");
  // One line only: parameters and objects that have no part in the plan, such as RingbackTone or
  // the web server's port, are passed over without a word.
  EXPECT_EQ(read.missing,
            std::vector<std::string>{
                "SP2 Digit Map, named by PH1 Digit Map (VoiceService.1.VoiceProfile.2. "
                "with VoiceService.1.VoiceProfile.1.Line.2.)"});
  // Dialing on that port names the missing map too; with it, SP1 dials
  // through profile B.
  const OutboundTest unreadable = TestOutbound(read.plan, "PH1", "**114085551234");
  // The number starts with **1 and would not need SP2, yet the call fails, because the port's map
  // has to be readable as a whole.
  ASSERT_TRUE(unreadable.error);
  EXPECT_NE(unreadable.error->Text().find("'sp2'"), std::string::npos) << unreadable.error->Text();
  // Works on a copy and adds the smallest map that reads. The route's <**1:> then strips the
  // prefix and leaves 14085551234.
  DialPlan completed = read.plan;
  completed.digitMaps["sp2"] = "(x)";
  const OutboundTest test = TestOutbound(completed, "PH1", "**114085551234");
  ASSERT_EQ(test.route.terminals.size(), 1u);
  EXPECT_EQ(test.route.terminals[0].number, "14085551234");
}

TEST(XmlPlan, NamesWhatAPortLacks) {
  // The second port stands alone here, with a map but no route, and a primary line that matches no
  // trunk. The absent first port is not reported, since one phone port is enough.
  const XmlPlan read = DialPlanFromXml(
      "<ParameterList><O><N>VoiceService.1.X_FXS.2.</N><P><N>DigitMap</N><V>(x)</V></P>"
      "<P><N>PrimaryLine</N><V>SP9 Service</V></P></O></ParameterList>");
  ASSERT_FALSE(read.error);
  EXPECT_EQ(read.missing,
            (std::vector<std::string>{
                "PH2 Outbound Call Route (OutboundCallRoute of VoiceService.1.X_FXS.2.)",
                "PH2 Primary Line \"SP9 Service\" names no trunk (VoiceService.1.X_FXS.2.)"}));
  // With no port at all there is one line for the port, not one for each of its parameters.
  EXPECT_EQ(DialPlanFromXml("<ParameterList/>").missing,
            std::vector<std::string>{"a phone port (VoiceService.1.X_FXS.1.)"});
}

TEST(XmlPlan, AQuotedReferenceNamesNoMap) {
  // '(Mzz)' is a literal; (Mzz) in a route and an inbound route names ZZ.
  auto lacks = [](const std::string& map, const std::string& route) {
    // SP1's map is always there, so whatever is reported missing comes from the two arguments.
    // They are pasted in as they stand, so callers must escape them for XML.
    return DialPlanFromXml(
               "<ParameterList><O><N>VoiceService.1.X_FXS.1.</N><P><N>DigitMap</N><V>" + map +
               "</V></P><P><N>OutboundCallRoute</N><V>" + route +
               "</V></P><P><N>PrimaryLine</N><V>SP1 Service</V></P></O>"
               "<O><N>VoiceService.1.VoiceProfile.1.</N><P><N>DigitMap</N><V>(x)</V></P></O>"
               "</ParameterList>")
        .missing;
  };
  EXPECT_EQ(lacks("(&apos;(Mzz)&apos;|(Mpli))", "{(Mpli):pli}"), std::vector<std::string>{});
  // Quotes protect the text inside a replacement just as they do in the open map.
  EXPECT_EQ(lacks("(&lt;&apos;(Mzz)&apos;:1&gt;)", "{(Mpli):pli}"), std::vector<std::string>{});
  // The same reference without quotes, this time in the route, must be reported, and only once.
  ASSERT_EQ(lacks("((Mpli))", "{(Mzz):pli}").size(), 1u);
  EXPECT_TRUE(
      lacks("((Mpli))", "{(Mzz):pli}")[0].starts_with("ZZ Digit Map, named by PH1 Outbound"));
}

// A file that repeats itself costs no more than it says once: a slot named
// again keeps one entry with its last value, an object repeated gives its
// missing lines once, and names of no slot past the tenth are counted.
TEST(XmlPlan, RepeatsAreReadOnce) {
  // Slot 1 comes twice with slot 2 in between, to tell apart the place an entry keeps and the
  // value it ends with.
  std::string file =
      "<ParameterList><O><N>SpeedDial.</N>"
      "<P><N>1</N><V>111</V></P><P><N>2</N><V>222</V></P><P><N>1</N><V>333</V></P>";
  // Twelve names, x0 to x11, none of them a slot number: two more than are listed one by one.
  for (int i = 0; i < 12; ++i) file += "<P><N>x" + std::to_string(i) + "</N><V/></P>";
  file += "</O>";
  for (int i = 0; i < 3; ++i) file += "<O><N>VoiceService.1.X_FXS.1.</N></O>";
  file += "</ParameterList>";
  const XmlPlan read = DialPlanFromXml(file);
  ASSERT_FALSE(read.error);
  ASSERT_EQ(read.plan.speedDials.size(), 2u);
  // Slot 1 keeps its first place, ahead of slot 2, but carries the later value 333.
  EXPECT_EQ(read.plan.speedDials[0].slot, 1);
  EXPECT_EQ(read.plan.speedDials[0].value, "333");
  EXPECT_EQ(read.plan.speedDials[1].value, "222");
  std::vector<std::string> expected;
  // The order is part of the test: ten names in file order, then one set of lines for the port
  // that was given three times, and last the count of the rest, 12 - 10 = 2.
  for (int i = 0; i < 10; ++i)
    expected.push_back("a speed-dial slot 1 to 99 for \"x" + std::to_string(i) + "\" (SpeedDial.)");
  expected.push_back("PH1 Digit Map (DigitMap of VoiceService.1.X_FXS.1.)");
  expected.push_back("PH1 Outbound Call Route (OutboundCallRoute of VoiceService.1.X_FXS.1.)");
  expected.push_back("PH1 Primary Line (PrimaryLine of VoiceService.1.X_FXS.1.)");
  expected.push_back("a speed-dial slot 1 to 99 for 2 more names (SpeedDial.)");
  EXPECT_EQ(read.missing, expected);
}

TEST(ParameterList, MalformedFilesSayWhereTheyBreak) {
  const std::string deepest = std::string(kDeepestElement, 'a');
  // Positions are byte offsets from 0. The first file is 30 bytes long and breaks at its end; </P>
  // is reported at 20, where the name begins behind the slash; a stray & is reported at the byte
  // after it. A byte order mark counts as well: 3 bytes for it, 3 for <V> and 1 for the & make 7.
  const struct {
    std::string bytes;
    std::size_t position;
    std::string reason;
  } cases[] = {
      {"<ParameterList><O><N>x</N></O>", 30, "no element found"},
      {"<ParameterList><O></P></O></ParameterList>", 20, "mismatched tag"},
      {"<ParameterList><!-- note", 15, "unclosed token"},
      {"a < b", 0, "syntax error"},
      {"<V>" + std::string(100000, '&') + "</V>", 4, "not well-formed (invalid token)"},
      {"<V>&nbsp;</V>", 3, "undefined entity"},
      {"<!DOCTYPE V SYSTEM \"v.dtd\"><V>&nbsp;</V>", 30, "undefined entity &nbsp;"},
      {"<!DOCTYPE V [<!ENTITY a \"aa\">]><V>&a;</V>", 24,
       "a declaration of an entity (the reader knows only the five of XML)"},
      {"<V>&#0;&#xD800;</V>", 3, "reference to invalid character number"},
      {"\xef\xbb\xbf<V>&</V>", 7, "not well-formed (invalid token)"},
  };
  for (const auto& c : cases) {
    // Cut to 60 bytes so that the case with 100000 ampersands does not flood the failure message.
    SCOPED_TRACE(c.bytes.substr(0, 60));
    const ParameterList list = ReadParameterList(c.bytes);
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->position, c.position);
    EXPECT_EQ(list.error->reason, c.reason);
  }
}

TEST(ParameterList, ReadsAnyDepthUpToTheLimitWithoutRecursion) {
  // When closed is false the second loop never runs, which leaves a file of opening tags alone.
  const auto nested = [](std::size_t depth, bool closed) {
    std::string bytes;
    for (std::size_t i = 0; i < depth; ++i) bytes += "<a>";
    for (std::size_t i = 0; closed && i < depth; ++i) bytes += "</a>";
    return bytes;
  };
  // Nesting exactly as deep as the limit must still be read.
  EXPECT_FALSE(ReadParameterList(nested(kDeepestElement, true)).error);
  // Closed or not, the answer is the same, because the depth is refused at the opening tag, before
  // the end of the file can matter.
  for (bool closed : {true, false}) {
    const ParameterList deep = ReadParameterList(nested(100000, closed));
    ASSERT_TRUE(deep.error);
    // Each <a> takes 3 bytes and kDeepestElement of them are allowed, so the first tag too many
    // starts right behind those.
    EXPECT_EQ(deep.error->position, 3 * kDeepestElement);
    EXPECT_EQ(deep.error->reason, "elements nested deeper than 1000 levels");
  }
}

TEST(ParameterList, EveryCutShortFileIsRefused) {
  const std::string file =
      GenerateOutputBytes(DefaultConfiguration(Model::OBi202), "XML", kWhen).bytes;
  // Cuts begin just after the opening tag of the list and stop one byte before its closing tag is
  // complete, so in each of them the list is still open.
  const std::size_t opened =
      file.find("<ParameterList>") + std::string_view("<ParameterList>").size();
  const std::size_t closed =
      file.find("</ParameterList>") + std::string_view("</ParameterList>").size();
  for (std::size_t cut = opened; cut < closed; ++cut) {
    ASSERT_TRUE(ReadParameterList(std::string_view(file).substr(0, cut)).error) << "cut at " << cut;
  }
  // One byte more completes the closing tag and the same text reads without error, which shows
  // that the loop's errors come from the cuts.
  EXPECT_FALSE(ReadParameterList(std::string_view(file).substr(0, closed)).error);
}

TEST(ParameterList, DecodesEntitiesAndCharacterReferencesKeepingTheBytes) {
  // These are std::string rather than C strings because one case contains a zero byte, which would
  // end a C string early.
  const struct {
    std::string text;
    std::string decoded;
  } cases[] = {
      {"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
      {"&amp;lt;", "&lt;"},  // decoded once only
      {"&#65;&#x42;", "AB"},
      {"&#233;\xe9", "\xe9\xe9"},  // a Latin-1 byte, by reference or as it is
      {"&#x20AC;\xe2\x82\xac", "\xe2\x82\xac\xe2\x82\xac"},              // beyond Latin-1: UTF-8
      {std::string("\x01\x1f\x00", 3), std::string("\x01\x1f\x00", 3)},  // control bytes
      {"&#xE001;", "\xee\x80\x81"},  // a private-use character stays one
      {"<![CDATA[&#\x01]]>", "&#\x01"},
      {"a\r\nb\rc", "a\nb\nc"},  // XML's line ends
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text becomes the value of a single parameter, so the assertions on size must hold before
    // it can be picked out.
    const ParameterList list = ReadParameterList("<ParameterList><O><N>o</N><P><N>p</N><V>" +
                                                 c.text + "</V></P></O></ParameterList>");
    ASSERT_FALSE(list.error) << list.error->reason;
    ASSERT_EQ(list.objects.size(), 1u);
    ASSERT_EQ(list.objects[0].parameters.size(), 1u);
    EXPECT_EQ(list.objects[0].parameters[0].value, c.decoded);
  }
  // A declaration and a document type that declares no entities do not stand in the way of the
  // list.
  const ParameterList list = ReadParameterList(
      "<?xml version=\"1.0\"?><!DOCTYPE x><ParameterList><O><N> A. </N><P><N>V</N>"
      "<V><![CDATA[<a&b>]]>&lt;</V></P><P><N>Empty</N><V/></P></O></ParameterList>");
  ASSERT_FALSE(list.error) << list.error->reason;
  ASSERT_EQ(list.objects.size(), 1u);
  // Blanks around a name are dropped: " A. " is read as "A.".
  EXPECT_EQ(list.objects[0].name, "A.");
  ASSERT_EQ(list.objects[0].parameters.size(), 2u);
  // A CDATA section is taken literally and joined with the text that follows it, so <a&b> and the
  // decoded &lt; make one value.
  EXPECT_EQ(list.objects[0].parameters[0].value, "<a&b><");
  // An element written as <V/> still gives a parameter, with an empty value.
  EXPECT_EQ(list.objects[0].parameters[1].value, "");
}

}  // namespace
}  // namespace routelark::dialplan
