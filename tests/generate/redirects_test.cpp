// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <functional>

#include "generate/port_plan.h"
#include "generate/run.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

using testing::Blank;

// Checks the rules that send a class of calls, such as international or toll free, from the
// primary line to another trunk. A redirect is written only if the target and the primary line
// both offer that kind of dialing; otherwise a warning says which condition failed. The tests set
// trunk options with this helper, build the port and compare the route and the warnings. One large
// example covers the order of all rules, a table covers each condition separately, and the last
// tests cover an unknown primary line and the second port.
void SetTrunk(Configuration& c, int trunk, std::initializer_list<int> flags) {
  for (int flag : flags) c.trunkFlag(trunk, flag) = 1;
}

// OBi100, PH1 on SP1 and SP2 with SP1 as primary line, every redirect
// requested, the first six over SP2.
Configuration WorkedExample() {
  Configuration c = Blank(Model::OBi100);
  c.portFlag(0, PortFlag::SP1Enable) = 1;
  c.portFlag(0, PortFlag::SP2Enable) = 1;
  c.portString(0, PortString::PrimaryLine) = "SP1";
  // Steps through the flag constants, so it relies on the redirect flags having consecutive
  // values. A flag inserted between these two would be switched on here as well.
  for (int flag = PortFlag::InternationalRedirectEnable; flag <= PortFlag::SIPURIRedirectEnable;
       ++flag) {
    c.portFlag(0, flag) = 1;
  }
  // The SIP URI trunk is left out, which leads to the "target trunk not specified" warning.
  for (int key : {PortString::InternationalRedirectTrunk, PortString::ElevenDigitRedirectTrunk,
                  PortString::TenDigitRedirectTrunk, PortString::SevenDigitRedirectTrunk,
                  PortString::TollFreeRedirectTrunk, PortString::INUMRedirectTrunk}) {
    c.portString(0, key) = "SP2";
  }
  // SP1 offers iNum dialing and SP2 does not, so the iNum request fails on its target. SP1 adds
  // neither a 1 nor an area code, which would rule out the 10-digit or 7-digit redirect.
  SetTrunk(c, Trunk::SP1,
           {TrunkFlag::ElevenDigitDialingEnable, TrunkFlag::TenDigitDialingEnable,
            TrunkFlag::SevenDigitDialingEnable, TrunkFlag::InternationalDialingEnable,
            TrunkFlag::INUMDialingEnable});
  // The options of the target shape the rewritten number: add-one turns a 10-digit call into <1>
  // plus the number, and area code with add-one turns a 7-digit call into <1415> plus the number.
  SetTrunk(c, Trunk::SP2,
           {TrunkFlag::ElevenDigitDialingEnable, TrunkFlag::TenDigitDialingEnable,
            TrunkFlag::TenDigitAddOneEnable, TrunkFlag::SevenDigitDialingEnable,
            TrunkFlag::SevenDigitAddAreaCodeEnable, TrunkFlag::SevenDigitAddOneEnable,
            TrunkFlag::InternationalDialingEnable});
  c.trunkString(Trunk::SP2, TrunkString::SevenDigitAddAreaCode) = "415";
  return c;
}

constexpr std::string_view kINumWarning =
    "'Redirect iNum Calls To:' requested but target trunk iNum Dialing not enabled: 'Redirect "
    "iNum Calls To:' request ignored";
constexpr std::string_view kSipUriWarning =
    "'Redirect SIP URI Calls To:' requested but target trunk not specified: 'Redirect SIP URI "
    "Calls To:' request ignored";

TEST(AddRedirectRules, WorkedExample) {
  GenerationWorkspace ws;
  BuildPortPlan(WorkedExample(), ws, 0);
  // The order is international, toll free, 11-digit, 10-digit, 7-digit. The toll free rule stands
  // ahead of the 11-digit one, whose pattern fits 18002345678 too.
  const std::string rules =
      "{((00|011)xx.):sp2},{(18(00|88|77|66|55)[2-9]xxxxxx|<1>8(00|88|77|66|55)[2-9]xxxxxx):sp2},"
      "{(1[2-9]xx[2-9]xxxxxx):sp2},{(<1>[2-9]xx[2-9]xxxxxx):sp2},{(<1415>[2-9]xxxxxx):sp2},";
  EXPECT_EQ(
      ws.PortPlans[0].OutboundCallRoute,
      "{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2},{(<**9:>(Mpp)):pp}," + rules + "{(Mpli):pli}");
  // The first port hands the same rules to the auto attendant, placed there too after the trunk
  // prefixes and before the closing {(Mpli):pli}.
  EXPECT_EQ(ws.AutoAttendantOutboundCallRoute,
            "{0:ph},{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2},{(<**9:>(Mpp)):pp}," + rules +
                "{(Mpli):pli}");
  // Redirects change routes only; the digit map holds no piece for them.
  EXPECT_EQ(ws.PortPlans[0].DigitMap, "(**1(Msp1)|**2(Msp2)|**9(Mpp)|(Mpli))");
  EXPECT_EQ(ws.Warnings, (WarningList{std::string(kINumWarning), std::string(kSipUriWarning)}));
}

// One more option on the primary line removes two things: the 10-digit rule, with a warning, and
// the 10-digit half of the toll free rule, without one, because its 11-digit half still holds. The
// 11-digit and 7-digit rules are unaffected.
TEST(AddRedirectRules, WorkedExampleWithPrimaryLineAddingOne) {
  Configuration c = WorkedExample();
  c.trunkFlag(Trunk::SP1, TrunkFlag::TenDigitAddOneEnable) = 1;
  GenerationWorkspace ws;
  BuildPortPlan(c, ws, 0);
  EXPECT_EQ(ws.PortPlans[0].OutboundCallRoute,
            "{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2},{(<**9:>(Mpp)):pp},{((00|011)xx.):sp2},"
            "{(18(00|88|77|66|55)[2-9]xxxxxx):sp2},{(1[2-9]xx[2-9]xxxxxx):sp2},"
            "{(<1415>[2-9]xxxxxx):sp2},{(Mpli):pli}");
  // Warnings follow the order in which the requests are handled, so the 10-digit one precedes
  // those for iNum and SIP URI.
  EXPECT_EQ(ws.Warnings,
            (WarningList{"'Redirect 10-Digit Calls To:' requested but Primary Line 10-Digit "
                         "Dialing not enabled: 'Redirect 10-Digit Calls To:' request ignored",
                         std::string(kINumWarning), std::string(kSipUriWarning)}));
}

struct RedirectCase {
  std::string_view name;
  int flag;      // the one redirect requested
  int trunkKey;  // its trunk string
  std::string_view trunk;
  std::function<void(Configuration&)> setup;  // options of SP1 (primary line) and the target
  // Put between the fixed pieces of the route as it stands, so it must end in a comma, or be empty
  // when the request is refused.
  std::string_view rule;
  // Empty when no warning is expected. A row can expect one at most.
  std::string_view warning;
};

// Where a request fails on both trunks the warning names the target, so a row about the primary
// line must give the target its option. Toll free has a single message for both sides.
const RedirectCase kRedirectCases[] = {
    {"a request may target the primary line itself", PortFlag::InternationalRedirectEnable,
     PortString::InternationalRedirectTrunk, "SP1",
     [](Configuration& c) { SetTrunk(c, Trunk::SP1, {TrunkFlag::InternationalDialingEnable}); },
     "{((00|011)xx.):sp1},", ""},
    {"a target flag of 2 is off", PortFlag::InternationalRedirectEnable,
     PortString::InternationalRedirectTrunk, "SP2",
     [](Configuration& c) {
       // The primary line offers the option, so the refusal can only come from the value 2 on the
       // target.
       SetTrunk(c, Trunk::SP1, {TrunkFlag::InternationalDialingEnable});
       c.trunkFlag(Trunk::SP2, TrunkFlag::InternationalDialingEnable) = 2;
     },
     "",
     "'Redirect International Calls To:' requested but target trunk International Dialing not "
     "enabled: 'Redirect International Calls To:' request ignored"},
    {"a request failing on both trunks names the target", PortFlag::ElevenDigitRedirectEnable,
     PortString::ElevenDigitRedirectTrunk, "SP2", [](Configuration&) {}, "",
     "'Redirect 11-Digit Calls To:' requested but target trunk 11-Digit Dialing not enabled: "
     "'Redirect 11-Digit Calls To:' request ignored"},
    {"the primary line must offer the option", PortFlag::SIPURIRedirectEnable,
     PortString::SIPURIRedirectTrunk, "SP2",
     [](Configuration& c) { SetTrunk(c, Trunk::SP2, {TrunkFlag::SIPURIDialingEnable}); }, "",
     "'Redirect SIP URI Calls To:' requested but Primary Line SIP URI Dialing not enabled: "
     "'Redirect SIP URI Calls To:' request ignored"},
    {"SIP URI", PortFlag::SIPURIRedirectEnable, PortString::SIPURIRedirectTrunk, "SP2",
     [](Configuration& c) {
       SetTrunk(c, Trunk::SP1, {TrunkFlag::SIPURIDialingEnable});
       SetTrunk(c, Trunk::SP2, {TrunkFlag::SIPURIDialingEnable});
     },
     "{(@@.'@'@@.):sp2},", ""},
    {"iNum", PortFlag::INUMRedirectEnable, PortString::INUMRedirectTrunk, "SP2",
     [](Configuration& c) {
       SetTrunk(c, Trunk::SP1, {TrunkFlag::INUMDialingEnable});
       SetTrunk(c, Trunk::SP2, {TrunkFlag::INUMDialingEnable});
     },
     "{(8835100xxxxxxxx):sp2},", ""},
    {"10-digit to LINE without add-one", PortFlag::TenDigitRedirectEnable,
     PortString::TenDigitRedirectTrunk, "LINE",
     [](Configuration& c) {
       SetTrunk(c, Trunk::SP1, {TrunkFlag::TenDigitDialingEnable});
       // LINE is named "li" in the rule. Without add-one on the target the number passes
       // unchanged, so the pattern has no <1>.
       SetTrunk(c, Trunk::LINE, {TrunkFlag::TenDigitDialingEnable});
     },
     "{([2-9]xx[2-9]xxxxxx):li},", ""},
    {"10-digit: a primary line add-one other than 0 disqualifies", PortFlag::TenDigitRedirectEnable,
     PortString::TenDigitRedirectTrunk, "SP2",
     [](Configuration& c) {
       SetTrunk(c, Trunk::SP1, {TrunkFlag::TenDigitDialingEnable});
       SetTrunk(c, Trunk::SP2, {TrunkFlag::TenDigitDialingEnable});
       // Add-one on the primary line is tested against 0, while the dialing flags must be exactly
       // 1. The message still speaks of 10-digit dialing not being enabled, although that flag is
       // 1.
       c.trunkFlag(Trunk::SP1, TrunkFlag::TenDigitAddOneEnable) = 2;
     },
     "",
     "'Redirect 10-Digit Calls To:' requested but Primary Line 10-Digit Dialing not enabled: "
     "'Redirect 10-Digit Calls To:' request ignored"},
    {"toll free over 10 digits only has no bar", PortFlag::TollFreeRedirectEnable,
     PortString::TollFreeRedirectTrunk, "SP2",
     [](Configuration& c) {
       // Each number length contributes one alternative, and a bar joins them only when both are
       // present. The 11-digit alternative is missing as neither trunk offers it.
       SetTrunk(c, Trunk::SP1, {TrunkFlag::TenDigitDialingEnable});
       SetTrunk(c, Trunk::SP2, {TrunkFlag::TenDigitDialingEnable, TrunkFlag::TenDigitAddOneEnable});
     },
     "{(<1>8(00|88|77|66|55)[2-9]xxxxxx):sp2},", ""},
    {"toll free over both lengths without the target's add-one", PortFlag::TollFreeRedirectEnable,
     PortString::TollFreeRedirectTrunk, "SP2",
     [](Configuration& c) {
       // Both lengths are shared, so both alternatives appear. The second starts with a plain 8
       // instead of <1>8 because the target does not add the 1.
       SetTrunk(c, Trunk::SP1,
                {TrunkFlag::TenDigitDialingEnable, TrunkFlag::ElevenDigitDialingEnable});
       SetTrunk(c, Trunk::SP2,
                {TrunkFlag::TenDigitDialingEnable, TrunkFlag::ElevenDigitDialingEnable});
     },
     "{(18(00|88|77|66|55)[2-9]xxxxxx|8(00|88|77|66|55)[2-9]xxxxxx):sp2},", ""},
    {"toll free with nothing in common", PortFlag::TollFreeRedirectEnable,
     PortString::TollFreeRedirectTrunk, "SP2",
     [](Configuration& c) {
       // Each trunk offers one length but not the same one, so no alternative is left and the
       // request is refused as incompatible.
       SetTrunk(c, Trunk::SP1, {TrunkFlag::ElevenDigitDialingEnable});
       SetTrunk(c, Trunk::SP2, {TrunkFlag::TenDigitDialingEnable});
     },
     "",
     "'Redirect Toll Free Calls To:' requested but Primary Line and target trunks not "
     "compatible: 'Redirect Toll Free Calls To:' request ignored"},
    {"7-digit: a primary line add-area-code without a code still qualifies",
     PortFlag::SevenDigitRedirectEnable, PortString::SevenDigitRedirectTrunk, "SP2",
     [](Configuration& c) {
       // The area code text of SP1 is not set, so its flag has no effect and the request passes.
       // On SP2 add-one is set without an area code and adds nothing: the pattern has no <1>.
       SetTrunk(c, Trunk::SP1,
                {TrunkFlag::SevenDigitDialingEnable, TrunkFlag::SevenDigitAddAreaCodeEnable});
       SetTrunk(c, Trunk::SP2,
                {TrunkFlag::SevenDigitDialingEnable, TrunkFlag::SevenDigitAddOneEnable});
     },
     "{([2-9]xxxxxx):sp2},", ""},
    {"7-digit: a primary line that adds an area code does not qualify",
     PortFlag::SevenDigitRedirectEnable, PortString::SevenDigitRedirectTrunk, "SP2",
     [](Configuration& c) {
       SetTrunk(c, Trunk::SP1,
                {TrunkFlag::SevenDigitDialingEnable, TrunkFlag::SevenDigitAddAreaCodeEnable});
       // This text is what separates the row from the one before: flag and code together
       // disqualify the primary line. The warning has the same wording as for 7-digit dialing that
       // is switched off.
       c.trunkString(Trunk::SP1, TrunkString::SevenDigitAddAreaCode) = "512";
       SetTrunk(c, Trunk::SP2, {TrunkFlag::SevenDigitDialingEnable});
     },
     "",
     "'Redirect 7-Digit Calls To:' requested but Primary Line 7-Digit Dialing not enabled: "
     "'Redirect 7-Digit Calls To:' request ignored"},
    {"7-digit: the target's area code without a 1", PortFlag::SevenDigitRedirectEnable,
     PortString::SevenDigitRedirectTrunk, "SP2",
     [](Configuration& c) {
       SetTrunk(c, Trunk::SP1, {TrunkFlag::SevenDigitDialingEnable});
       SetTrunk(c, Trunk::SP2,
                {TrunkFlag::SevenDigitDialingEnable, TrunkFlag::SevenDigitAddAreaCodeEnable});
       // Gives <415>; with add-one on the target as well it would be <1415>, as in the worked
       // example.
       c.trunkString(Trunk::SP2, TrunkString::SevenDigitAddAreaCode) = "415";
     },
     "{(<415>[2-9]xxxxxx):sp2},", ""},
    {"an empty trunk warns without testing options", PortFlag::ElevenDigitRedirectEnable,
     PortString::ElevenDigitRedirectTrunk, "", [](Configuration&) {}, "",
     "'Redirect 11-Digit Calls To:' requested but target trunk not specified: 'Redirect "
     "11-Digit Calls To:' request ignored"},
    {"a target text naming no trunk has no options", PortFlag::InternationalRedirectEnable,
     PortString::InternationalRedirectTrunk, "sp2",
     [](Configuration& c) {
       // Both trunks offer the option, so the lower-case "sp2" is the only cause of the refusal:
       // trunk names are matched with their case.
       SetTrunk(c, Trunk::SP1, {TrunkFlag::InternationalDialingEnable});
       SetTrunk(c, Trunk::SP2, {TrunkFlag::InternationalDialingEnable});
     },
     "",
     "'Redirect International Calls To:' requested but target trunk International Dialing not "
     "enabled: 'Redirect International Calls To:' request ignored"},
    {"a toll free target naming no trunk is not compatible", PortFlag::TollFreeRedirectEnable,
     PortString::TollFreeRedirectTrunk, "OBiTALK",
     [](Configuration& c) {
       // The primary line offers both lengths, which leaves the target as the one thing that can
       // fail.
       SetTrunk(c, Trunk::SP1,
                {TrunkFlag::TenDigitDialingEnable, TrunkFlag::ElevenDigitDialingEnable});
     },
     "",
     "'Redirect Toll Free Calls To:' requested but Primary Line and target trunks not "
     "compatible: 'Redirect Toll Free Calls To:' request ignored"},
};

TEST(AddRedirectRules, Cases) {
  for (const auto& c : kRedirectCases) {
    Configuration config = Blank(Model::OBi100);
    // SP1 is the primary line without being enabled on the port, so the route has no **1 rule and
    // the expected text needs only the **9 piece around the rule.
    config.portString(0, PortString::PrimaryLine) = "SP1";
    config.portFlag(0, c.flag) = 1;
    config.portString(0, c.trunkKey) = std::string(c.trunk);
    // Runs after the common settings, so a row could also override them.
    c.setup(config);
    GenerationWorkspace ws;
    BuildPortPlan(config, ws, 0);
    EXPECT_EQ(ws.PortPlans[0].OutboundCallRoute,
              "{(<**9:>(Mpp)):pp}," + std::string(c.rule) + "{(Mpli):pli}")
        << c.name;
    EXPECT_EQ(ws.Warnings, c.warning.empty() ? WarningList{} : WarningList{std::string(c.warning)})
        << c.name;
  }
}

// A port whose primary line names no trunk: every request that needs an
// option of the primary line is refused, and nothing is read past the
// eleven trunks.
TEST(AddRedirectRules, PrimaryLineNamingNoTrunkHasNoOptions) {
  Configuration c = Blank(Model::OBi100);
  c.portFlag(0, PortFlag::InternationalRedirectEnable) = 1;
  c.portFlag(0, PortFlag::TollFreeRedirectEnable) = 1;
  c.portString(0, PortString::InternationalRedirectTrunk) = "SP2";
  c.portString(0, PortString::TollFreeRedirectTrunk) = "SP2";
  // The target offers everything both requests need. The refusals therefore come from the primary
  // line, and the international warning names it.
  SetTrunk(c, Trunk::SP2,
           {TrunkFlag::InternationalDialingEnable, TrunkFlag::ElevenDigitDialingEnable,
            TrunkFlag::TenDigitDialingEnable});
  GenerationWorkspace ws;
  BuildPortPlan(c, ws, 0);
  EXPECT_EQ(ws.PortPlans[0].OutboundCallRoute, "{(<**9:>(Mpp)):pp},{(Mpli):pli}");
  EXPECT_EQ(ws.Warnings,
            (WarningList{"'Redirect International Calls To:' requested but Primary Line "
                         "International Dialing not enabled: 'Redirect International Calls "
                         "To:' request ignored",
                         "'Redirect Toll Free Calls To:' requested but Primary Line and target "
                         "trunks not compatible: 'Redirect Toll Free Calls To:' request ignored"}));
}

// Port 1 gets its redirect rule in its own route, while the auto attendant's route keeps only what
// port 0 gave it.
TEST(AddRedirectRules, SecondPortLeavesTheAutoAttendantAlone) {
  Configuration c = Blank(Model::OBi202);
  c.portString(1, PortString::PrimaryLine) = "SP1";
  c.portFlag(1, PortFlag::InternationalRedirectEnable) = 1;
  c.portString(1, PortString::InternationalRedirectTrunk) = "SP2";
  // No trunk is set for this request, which brings a warning that carries the name PH2. The
  // accepted international redirect brings none.
  c.portFlag(1, PortFlag::TollFreeRedirectEnable) = 1;
  SetTrunk(c, Trunk::SP1, {TrunkFlag::InternationalDialingEnable});
  SetTrunk(c, Trunk::SP2, {TrunkFlag::InternationalDialingEnable});
  // Uses the whole generation instead of a single BuildPortPlan call, so both ports are built and
  // the auto attendant text is the finished one.
  const GenerationWorkspace ws = RunGeneration(c);
  EXPECT_EQ(ws.PortPlans[1].OutboundCallRoute,
            "{(<#:>):ph1},{(<**9:>(Mpp)):pp},{((00|011)xx.):sp2},{(Mpli):pli}");
  EXPECT_EQ(ws.AutoAttendantOutboundCallRoute, "{0:ph1,ph2},{(<**9:>(Mpp)):pp},{(Mpli):pli}");
  EXPECT_EQ(ws.Warnings,
            WarningList{"'Redirect Toll Free Calls To:' requested (PH2) but target trunk not "
                        "specified: 'Redirect Toll Free Calls To:' request ignored"});
}

}  // namespace
}  // namespace routelark
