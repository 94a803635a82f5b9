// SPDX-License-Identifier: Apache-2.0
// JSON for scripts: every byte string gives a valid JSON string, and an
// answer carries its outcome, rule, number, terminal and reasons.
#include <gtest/gtest.h>

#include "dialplan/answers/answer_json.h"
#include "dialplan/answers/json_writer.h"
#include "dialplan/plans/from_generation.h"
#include "generate/run.h"
#include "model/defaults.h"

namespace routelark::dialplan {
namespace {

// Checks the JSON layer from the bottom up: escaping of single strings, then the writer that
// places commas and nests values, then whole answers built from generated dial plans. The answer
// tests look for single members in the text, so members may be added without breaking them, except
// in the check answer, which is compared whole.
TEST(JsonString, EscapesWhatJsonCannotHoldAsItIs) {
  const struct {
    std::string bytes;
    const char* json;
  } cases[] = {
      {"plain **1", "\"plain **1\""},
      {"\"quoted\" \\ back", "\"\\\"quoted\\\" \\\\ back\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\\u007f\""},
      {"caf\xe9 \xff", "\"caf\\u00e9 \\u00ff\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.bytes), c.json);
  // Any byte: printable ASCII out, nothing unescaped that would end the string.
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  const std::string json = JsonString(all);
  // Starts at 1 and stops before the last character to leave out the enclosing quotes. A quote
  // inside must follow a backslash; in byte order the character before it is "!", so that
  // backslash can only be its own escape.
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    ASSERT_GE(json[i], 0x20);
    ASSERT_LT(json[i], 0x7f);
    if (json[i] == '"') {
      ASSERT_EQ(json[i - 1], '\\');
    }
  }
}

TEST(JsonWriter, SeparatesMembersAndNestedValues) {
  JsonWriter json;
  json.BeginObject();
  json.Member("a", "x");
  json.Key("list");
  json.BeginArray();
  json.Number(-3);
  json.BeginObject();
  json.EndObject();
  json.Null();
  json.EndArray();
  json.Member("ok", false);
  json.Member("none", std::vector<std::string>{});
  json.EndObject();
  EXPECT_EQ(json.text, R"({"a":"x","list":[-3,{},null],"ok":false,"none":[]})");
  // Elements stand on lines of their own, but an empty list stays on one line.
  EXPECT_EQ(JsonArrayLines({"1", "{}"}), "[\n1,\n{}\n]\n");
  EXPECT_EQ(JsonArrayLines({}), "[]\n");
}

TEST(AnswerJson, OneObjectPerQuestion) {
  const Configuration config = DefaultConfiguration(Model::OBi110);
  const DialPlan plan = DialPlanFromGeneration(config, RunGeneration(config));
  const std::string reached =
      OutboundAnswerJson("PH1", "**114085551234", TestOutbound(plan, "PH1", "**114085551234"));
  for (const char* member :
       {R"("question":"dial")", R"("outcome":"reached")", R"j("rule":"**1(Msp1)")j",
        R"("number":"14085551234")", R"("terminal":"sp1")", R"("reasons":[])"}) {
    EXPECT_NE(reached.find(member), std::string::npos) << member << " in " << reached;
  }
  // A lone 0 completes no rule, so the rule and the terminal are null, not left out, and a script
  // can read the same members in either outcome.
  const std::string failed = OutboundAnswerJson("PH1", "0", TestOutbound(plan, "PH1", "0"));
  for (const char* member : {R"("outcome":"failed")", R"("rule":null)", R"("terminal":null)",
                             R"("reasons":["The 10 s timer ran out with no complete match."])"}) {
    EXPECT_NE(failed.find(member), std::string::npos) << member << " in " << failed;
  }
  EXPECT_NE(failed.find(R"("decidingRule":null)"), std::string::npos) << failed;

  // The rule that decided stands inside the map that the dialer's rule refers to.
  Configuration user = DefaultConfiguration(Model::OBi100);
  user.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  // For 01144 the second rule turns the leading 0 into 1408555 and takes 1144 as xxxx, giving
  // 14085551144. The first rule also begins with 011, so the answer must name which of the two
  // decided.
  user.trunkString(Trunk::SP1, TrunkString::UserRules) = "<011:00>xx.|<0:1408555>xxxx";
  const DialPlan userPlan = DialPlanFromGeneration(user, RunGeneration(user));
  const std::string inner =
      OutboundAnswerJson("PH1", "01144", TestOutbound(userPlan, "PH1", "01144"));
  EXPECT_NE(inner.find(R"j("decidingRule":{"object":"SP1 User Rules","text":"<0:1408555>xxxx",)j"
                       R"j("through":["(Mpli)"]})j"),
            std::string::npos)
      << inner;
  EXPECT_NE(inner.find(R"("number":"14085551144")"), std::string::npos) << inner;

  // The quotes inside the reason must come out escaped in both places where it appears: alone and
  // within the joined text.
  EXPECT_EQ(
      CheckAnswerJson({PlanError{"SP1 User Rules", {3, "bad \"x\""}}}),
      R"({"question":"check","ok":false,"missing":[],"errors":[{"object":"SP1 User Rules","position":3,)"
      R"("reason":"bad \"x\"","text":"SP1 User Rules: bad \"x\" at 3"}]})");
}

}  // namespace
}  // namespace routelark::dialplan
