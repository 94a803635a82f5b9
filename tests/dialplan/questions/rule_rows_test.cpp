// SPDX-License-Identifier: Apache-2.0
// Rows of a trunk's User Rules: each kind writes the rule it should and
// reads back as itself; any other text reads as rules as written and writes
// back byte for byte; and every kind, written into an OBi202 plan, is proved
// by its test calls on the ports that offer the trunk.
#include <gtest/gtest.h>

#include "dialplan/questions/row_proof.h"
#include "dialplan/questions/rule_rows.h"
#include "model/defaults.h"

namespace routelark::dialplan {
namespace {

RuleRow Row(RowKind kind, std::string number, int digits = 0, std::string other = "",
            bool atOnce = false, bool beforeNumber = false) {
  RuleRow row;
  row.kind = kind;
  row.number = std::move(number);
  row.digits = digits;
  row.other = std::move(other);
  row.atOnce = atOnce;
  row.beforeNumber = beforeNumber;
  return row;
}

struct KindCase {
  RuleRow row;
  const char* rule;
  const char* example;
};

const KindCase kKinds[] = {
    {Row(RowKind::SendOver, "933"), "933", "933"},
    {Row(RowKind::SendOver, "07", 9), "07xxxxxxxxx", "07555123456"},
    {Row(RowKind::SendOver, "911", 0, "", true), "911S0", "911"},
    {Row(RowKind::Bar, "1900", 7), "!1900xxxxxxx", "19005551234"},
    {Row(RowKind::Bar, "1976", -1), "!1976S0", "19765551234"},
    {Row(RowKind::StarCode, "*69"), "*69", "*69"},
    {Row(RowKind::StarCode, "*67", 0, "", false, true), "*67xxxxxxx.", "*674155550123"},
    {Row(RowKind::AddPrefix, "02", 8), "<02>xxxxxxxx|02xxxxxxxx", "55512345"},
    {Row(RowKind::ReplacePrefix, "0", 9, "61"), "<0:61>xxxxxxxxx|61xxxxxxxxx", "0555123456"},
    {Row(RowKind::Service, "112", 0, "000"), "<112:000>S0", "112"},
};

TEST(RuleRows, EachKindWritesItsRuleAndReadsBackAsItself) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(RowRule(c.row), c.rule);
    EXPECT_EQ(ReadRule(c.rule), c.row);
    EXPECT_EQ(ExampleOf(c.row), c.example);
  }
}

TEST(RuleRows, OtherTextsAreRulesAsWrittenAndWriteBackUnchanged) {
  for (const char* text : {"<0:1408555>xxxx|*1|<*1#:14085551234>", "(1xx|2", " 933 | 07xx",
                           "1xx||2", "933S1", "!19xx.x", "!1976x.", "<02>xxxxxxxx",
                           "<02>xxxxxxxx|1|02xxxxxxxx", "<99>xx.", "*7a", "", "[2-9]11S0"}) {
    SCOPED_TRACE(text);
    const std::vector<RuleRow> rows = ReadRows(text);
    EXPECT_EQ(WriteRows(rows), text);
  }
  EXPECT_EQ(ReadRule("933S1").kind, RowKind::AsWritten);
  EXPECT_EQ(ReadRows("(1xx|2").size(), 1u);
  EXPECT_EQ(ReadRows("933|07xxxxxxxxx|x.").size(), 3u);
  EXPECT_EQ(ReadRows("<02>xxxxxxxx|02xxxxxxxx|933").size(), 2u);
  EXPECT_EQ(ReadRows("<02>xxxxxxxx").front().kind, RowKind::AsWritten);
}

// "933 over SP2" from ports whose primary line is SP1: SP2 takes 933 and
// SP1 rewrites 933 to SP2's access code at once.
TEST(RowProof, SendingOverAnotherTrunkWritesBothRules) {
  const Configuration config = DefaultConfiguration(Model::OBi202);
  const std::vector<RuleRow> rows = {Row(RowKind::SendOver, "933")};
  const std::map<int, std::string> texts = RowTexts(config, Trunk::SP2, rows);
  EXPECT_EQ(texts, (std::map<int, std::string>{{Trunk::SP1, "<:**2>933S0"}, {Trunk::SP2, "933"}}));
  const std::vector<RowProof> before = ProveRows(config, Trunk::SP2, rows);
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(before[0].ports.size(), 2u);
  EXPECT_FALSE(before[0].ports[0].ok) << before[0].ports[0].text;
  const std::vector<RowProof> after = ProveRows(WithRowTexts(config, texts), Trunk::SP2, rows);
  for (const PortProof& port : after[0].ports) {
    EXPECT_TRUE(port.ok) << port.text;
    EXPECT_NE(port.text.find("933 goes over SP2 as 933, at once"), std::string::npos) << port.text;
  }
  // Written again, the partner rule is replaced, not doubled.
  const Configuration written = WithRowTexts(config, texts);
  EXPECT_EQ(RowTexts(written, Trunk::SP2, rows), (std::map<int, std::string>{}));
  const std::map<int, std::string> none = RowTexts(written, Trunk::SP2, {});
  EXPECT_EQ(none, (std::map<int, std::string>{{Trunk::SP1, ""}, {Trunk::SP2, ""}}));
}

TEST(RowProof, EveryKindIsProvedOnEveryPortOfferingTheTrunk) {
  for (int trunk : {Trunk::SP1, Trunk::SP2}) {
    for (const KindCase& c : kKinds) {
      SCOPED_TRACE(std::string(TrunkNames[trunk]) + " " + c.rule);
      const Configuration config = DefaultConfiguration(Model::OBi202);
      const std::vector<RuleRow> rows = {c.row};
      const Configuration written = WithRowTexts(config, RowTexts(config, trunk, rows));
      const std::vector<RowProof> proofs = ProveRows(written, trunk, rows);
      ASSERT_EQ(proofs[0].ports.size(), 2u);
      // Where the trunk is not the primary line, the row's own rules take
      // the number after the access code, or its second rule sends it there.
      for (const PortProof& port : proofs[0].ports) EXPECT_TRUE(port.ok) << port.text;
    }
  }
}

TEST(RowProof, ATrunkNoPortOffersAndAPlanThatDoesNotRead) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  for (int port = 0; port < kPortCount; ++port) config.portFlag(port, Trunk::SP3) = 0;
  std::vector<RowProof> proofs = ProveRows(config, Trunk::SP3, {Row(RowKind::SendOver, "933")});
  ASSERT_EQ(proofs[0].ports.size(), 1u);
  EXPECT_EQ(proofs[0].ports[0].text, "SP3 is not ticked on any phone port");

  RuleRow broken;
  broken.kind = RowKind::AsWritten;
  broken.text = "(12";
  config = DefaultConfiguration(Model::OBi202);
  config = WithRowTexts(config, RowTexts(config, Trunk::SP1, {broken}));
  proofs = ProveRows(config, Trunk::SP1, {broken});
  EXPECT_EQ(proofs[0].ports[0].text.rfind("The plan does not read: SP1 User Rules", 0), 0u)
      << proofs[0].ports[0].text;
}

TEST(RowProof, ARuleThatLosesNamesTheRuleThatWins) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  RuleRow mine;
  mine.kind = RowKind::AsWritten;
  mine.text = "[1]xxxxxxxxxx";
  const std::vector<RuleRow> rows = {Row(RowKind::SendOver, "1", 10), mine};
  config = WithRowTexts(config, RowTexts(config, Trunk::SP1, rows));
  const std::vector<RowProof> proofs = ProveRows(config, Trunk::SP1, rows);
  EXPECT_TRUE(proofs[0].ports[0].ok) << proofs[0].ports[0].text;
  EXPECT_FALSE(proofs[1].ports[0].ok);
  EXPECT_NE(proofs[1].ports[0].text.find("won by SP1 User Rules: `1xxxxxxxxxx`"), std::string::npos)
      << proofs[1].ports[0].text;
}

}  // namespace
}  // namespace routelark::dialplan
