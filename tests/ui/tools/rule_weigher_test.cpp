// SPDX-License-Identifier: Apache-2.0
// The rule findings weighed on a thread of their own: asked for, they come
// back through the window's loop, equal to weighing on the spot; a request
// made while a weighing runs waits for it, and only the newest one waiting
// is weighed next.
#include <gmock/gmock.h>

#include <QObject>
#include <QTest>

#include "dialplan/checks/lint_generation.h"
#include "generate/run.h"
#include "model/defaults.h"
#include "ui/tools/rule_weigher.h"

namespace routelark::ui {
namespace {

Configuration WithUserRules(const std::string& rules) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = rules;
  return config;
}

std::vector<std::string> Texts(const std::vector<dialplan::LintFinding>& findings) {
  std::vector<std::string> texts;
  for (const dialplan::LintFinding& finding : findings) texts.push_back(finding.Text());
  return texts;
}

TEST(RuleWeigherTest, OnlyTheNewestWaitingRequestIsWeighedAndEachComesBackWhole) {
  const Configuration first = WithUserRules("*69|*69");
  const Configuration skipped = WithUserRules("[1]xxxxxxxxxx|1xxxxxxxxxx");
  const Configuration last = WithUserRules("911|911");
  QObject listener;
  int told = 0;
  OnRulesWeighed(&listener, [&] { ++told; });

  // Nothing is weighed until the loop runs: the first runs, the others wait.
  EXPECT_EQ(WeighedRules(first), nullptr);
  EXPECT_EQ(WeighedRules(skipped), nullptr);
  EXPECT_EQ(WeighedRules(last), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return told == 2; }));
  QTest::qWait(50);
  EXPECT_EQ(told, 2);  // the first and the last, never the one between

  const std::vector<dialplan::LintFinding>* findings = WeighedRules(last);
  ASSERT_NE(findings, nullptr);
  EXPECT_EQ(Texts(*findings), Texts(dialplan::LintGeneration(last, RunGeneration(last))));
  EXPECT_FALSE(findings->empty());
  // What was weighed last is kept: asked again, it is there at once.
  EXPECT_EQ(WeighedRules(last), findings);
}

}  // namespace
}  // namespace routelark::ui
