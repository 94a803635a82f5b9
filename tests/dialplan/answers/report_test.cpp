// SPDX-License-Identifier: Apache-2.0
// The tester's answers as a person reads them: which rule decided, even
// inside a referenced map, why dialing failed, which keys were not
// dialed, speed dials, and model choices only where they changed the answer.
#include <gtest/gtest.h>

#include "dialplan/answers/report.h"
#include "dialplan/questions/answer_summary.h"
#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

constexpr std::string_view kSp1UserRules = "*1|<*1#:14085551234>|!1900xxxxxxx";

// PH1 with speed dials, direct access to the line and SP1, whose map begins
// with the user's own rules, as its primary line.
DialPlan Plan() {
  DialPlan plan;
  plan.digitMaps["sp1"] =
      "(" + std::string(kSp1UserRules) + "|<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx)";
  plan.digitMaps["li"] = "([2-9]11S0|[2-9]xxxxxx)";
  plan.typedTexts.push_back({"sp1", 1, kSp1UserRules.size(), "SP1 User Rules"});
  plan.dialers.push_back({"PH1", "([1-9]|[1-9]x|#|**0|911|**1(Msp1)|(Mpli))",
                          "{(<#:>):li},{**0:aa},{911:li},{(<**1:>(Msp1)):sp1},{(Mpli):pli}",
                          "sp1"});
  plan.speedDials = {{5, "PP(987654321)"}, {6, "14085550000"}};
  return plan;
}

std::string Answer(std::string_view keys) {
  std::string text;
  for (const std::string& line : DescribeOutboundTest(TestOutbound(Plan(), "PH1", keys))) {
    text += line + "\n";
  }
  return text;
}

struct Case {
  const char* keys;
  std::vector<std::string> shown;
  std::vector<std::string> notShown = {};
};

const Case kCases[] = {
    {"*1#",
     {"Digit map rule: SP1 User Rules: `<*1#:14085551234>`, reached through (Mpli)\n",
      "Goes to: SP1 Service (sp1), number 14085551234\n"}},
    {"**114085551234",
     {"Digit map rule: SP1 Digit Map: `1[2-9]xx[2-9]xxxxxx`, reached through **1(Msp1)\n",
      "Route rule: {(<**1:>(Msp1)):sp1}\n",
      "Pattern rule: SP1 Digit Map: `1[2-9]xx[2-9]xxxxxx`, reached through (<**1:>(Msp1))\n"},
     {"Model choice"}},
    {"4085551234",
     {"Pattern rule: SP1 Digit Map: `1[2-9]xx[2-9]xxxxxx`, reached through (Mpli)\n",
      "Goes to: SP1 Service (sp1), number 14085551234\n",
      // The speed-dial rule [1-9] matched exactly after the 4; only the
      // partly matched rules kept dialing open.
      "Read otherwise, dialing would end after the 1st key with the rule [1-9], number 4.\n"}},
    {"19005551234",
     {"Dialing is barred by the rule SP1 User Rules: `!1900xxxxxxx`, reached through (Mpli).\n"}},
    {"**0999", {"999 after the 3rd key is not dialed.\n"}},
    {"*1##", {"# after the 3rd key is not dialed.\n"}},
    {"**7", {"Dialing fails.\nNo rule can take key 3, \"7\".\n"}, {"Digit map rule"}},
    {"**1", {"Dialing fails.\nThe 10 s timer ran out with no complete match.\n"}},
    {"*#", {"Dialing fails.\n\"#\" ended dialing with no complete match.\n"}},
    {"#", {"Goes to: PSTN Line (li), with no number\n"}},
    {"5",
     {"Number: 5\nSpeed dial 5 holds PP(987654321).\n",
      "Goes to: OBiTALK Service (pp), number 987654321\n", "Model choice: A dialed number"}},
    {"6",
     {"Speed dial 6 holds 14085550000.\n", "Goes to: SP1 Service (sp1), number 14085550000\n"}},
    {"7", {"No speed dial is stored in slot 7.\n", "No rule of the call route matches"}},
    // Three digits name no slot, speed dials or not.
    {"911", {"Goes to: PSTN Line (li), number 911\n"}, {"speed dial"}},
    // How the rules match after each key, in words.
    {"**1",
     {"  key \"*\": 4 partial matches; waits 10 s\n",
      "  key \"1\": 5 partial matches; waits 10 s\n"},
     {" EM ", " IM ", " PM "}},
    {"5", {"  key \"5\": 1 exact match, 2 partial matches; waits 2 s\n"}, {" EM ", " IM ", " PM "}},
    // How many keys a timer let through, counted in words.
    {"5", {"Dialing ends when the 2 s timer runs out after 1 key.\n"}},
    {"911", {"Dialing ends when the 2 s timer runs out after 3 keys.\n"}},
};

TEST(ReportTest, AnswersSayWhy) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    const std::string answer = Answer(c.keys);
    for (const std::string& shown : c.shown)
      EXPECT_NE(answer.find(shown), std::string::npos) << answer;
    for (const std::string& hidden : c.notShown)
      EXPECT_EQ(answer.find(hidden), std::string::npos) << answer;
  }
}

TEST(ReportTest, ANumberOfThreeDigitsNamesNoSpeedDialSlot) {
  const AnswerSummary summary = SummarizeOutbound(TestOutbound(Plan(), "PH1", "911"));
  EXPECT_EQ(summary.Text(), "PSTN Line 911");
}

TEST(ReportTest, TheDecidingRuleIsKeptAsFields) {
  OutboundTest test = TestOutbound(Plan(), "PH1", "*1#");
  EXPECT_EQ(test.rule.object, "SP1 User Rules");
  EXPECT_EQ(test.rule.text, "<*1#:14085551234>");
  EXPECT_EQ(test.rule.through, std::vector<std::string>{"(Mpli)"});
  EXPECT_EQ(test.dialed.ruleText, "(Mpli)");
  EXPECT_TRUE(test.reasons.empty());
  OutboundTest unused = TestOutbound(Plan(), "PH1", "**0999");
  EXPECT_EQ(unused.dialed.unusedKeys, "999");
  EXPECT_EQ(unused.rule.object, "PH1 Digit Map");
  EXPECT_EQ(unused.rule.text, "**0");
  EXPECT_TRUE(unused.rule.through.empty());
}

// Rules and numbers of thousands of characters, as an edited file may
// hold: the answer's lines and its summary quote their start and say how
// much is left out, while the fields keep them whole.
TEST(ReportTest, LongRulesAndNumbersAreQuotedShortened) {
  const std::string tail(1'200, 'x');
  DialPlan plan;
  plan.dialers.push_back({"PH1", "(9" + tail + "|!8" + tail + ")", "{li}", "li"});
  const std::string more = "... (" + WithThousands(1'201 - kQuoteLimit) + " more characters)";
  const std::string ones(1'200, '1');
  const struct {
    std::string keys;
    std::vector<std::string> shown;
  } cases[] = {
      {"9" + ones,
       {"Digit map rule: 9" + tail.substr(0, kQuoteLimit - 1) + more + "\n",
        "Number: 9" + ones.substr(0, kQuoteLimit - 1) + more + "\n",
        "Goes to: PSTN Line (li), number 9" + ones.substr(0, kQuoteLimit - 1) + more + "\n"}},
      {"8" + ones,
       {"Dialing is barred by the rule !8" + tail.substr(0, kQuoteLimit - 2) + "... ("}},
  };
  for (const auto& c : cases) {
    const OutboundTest test = TestOutbound(plan, "PH1", c.keys);
    std::string answer;
    for (const std::string& line : DescribeOutboundTest(test)) {
      EXPECT_LT(line.size(), kQuoteLimit + 100) << line.substr(0, 100);
      answer += line + "\n";
    }
    for (const std::string& shown : c.shown) EXPECT_NE(answer.find(shown), std::string::npos);
    EXPECT_LT(SummarizeOutbound(test).Text().size(), 2 * kQuoteLimit + 200);
    EXPECT_GT(test.dialed.ruleText.size(), 1'200u) << "the field keeps the rule whole";
  }
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Answers that would mislead without a word more: a number that is the
// caller's own, a barring rule met in a route's pattern, a port the model
// does not have.
TEST(ReportTest, AnswersSayWhatTheRouteCannotShow) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "(1xxxxxxxxxx)";
  plan.digitMaps["sp2"] = "(!1900xxxxxxx|1xxxxxxxxxx)";
  plan.digitMaps["tsc"] = "(5551230001)";
  plan.dialers.push_back({"PH1", "(#|x)", "{(<#:>):ph2},{ph1}", "sp1"});
  plan.dialers.push_back({"Auto Attendant", "(<00:$1>|0)", "{(Mpli):pli}", "sp1"});
  plan.inboundRoutes.push_back({"sp1", "{(Mtsc)>(<*2:>(Msp2)):sp2},{ph1}"});

  const OutboundTest own = TestOutbound(plan, "Auto Attendant", "00");
  EXPECT_NE(Lines(DescribeOutboundTest(own))
                .find("$1 is the caller's own number; for a caller 14085550123 the call goes as "
                      "shown.\n"),
            std::string::npos);
  EXPECT_EQ(SummarizeOutbound(own).where, "SP1 Service 14085550123");

  const InboundTest barred = TestInbound(plan, "sp1", "5551230001", "*219005551234");
  EXPECT_NE(Lines(DescribeInboundTest(barred))
                .find("The pattern matched through a barring rule: the call is barred.\n"),
            std::string::npos);
  EXPECT_EQ(Lines(DescribeInboundTest(barred)).find("Goes to"), std::string::npos);
  EXPECT_EQ(SummarizeInbound(barred).outcome, Outcome::Barred);
  EXPECT_FALSE(InboundReachedTarget(barred));
  const InboundTest allowed = TestInbound(plan, "sp1", "5551230001", "*214085551234");
  EXPECT_EQ(SummarizeInbound(allowed).where, "SP2 Service 14085551234");

  const OutboundTest absent = TestOutbound(plan, "PH1", "#");
  EXPECT_NE(Lines(DescribeOutboundTest(absent))
                .find("Goes to: PHONE Port 2 (ph2), with no number; the model has no such port: "
                      "nothing rings there\n"),
            std::string::npos);
  const AnswerSummary summary = SummarizeOutbound(absent);
  EXPECT_EQ(summary.outcome, Outcome::NoRoute);
  EXPECT_EQ(summary.reasons, std::vector<std::string>{"The model has no PHONE Port 2 (ph2)."});
  EXPECT_FALSE(OutboundReachedTarget(absent));
  EXPECT_TRUE(OutboundReachedTarget(TestOutbound(plan, "PH1", "5")));
}

// A text too long to read is named as a whole: no place in it to fix.
TEST(ReportTest, ATextTooLongToReadIsNamedWithoutAPlace) {
  DialPlan plan = Plan();
  plan.digitMaps["sp1"] =
      "(" + std::string(kSp1UserRules) + "|" + std::string(kLongestText, 'x') + ")";
  const OutboundTest test = TestOutbound(plan, "PH1", "1");
  ASSERT_TRUE(test.error);
  EXPECT_EQ(test.error->Text(),
            "SP1 Digit Map: longer than the 100000 characters the tester reads");
}

TEST(ReportTest, OrdinalsReadAsWords) {
  const std::pair<std::size_t, const char*> cases[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},
      {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {111, "111th"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Ordinal(n), text);
}

}  // namespace
}  // namespace routelark::dialplan
