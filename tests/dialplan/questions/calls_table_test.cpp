// SPDX-License-Identifier: Apache-2.0
// The routing table: which calls it asks about for a plan, what each cell
// says, and which calls two plans answer differently.
#include <gtest/gtest.h>

#include "dialplan/answers/calls_format.h"
#include "dialplan/plans/from_generation.h"
#include "dialplan/questions/calls_table.h"
#include "generate/run.h"
#include "model/defaults.h"

namespace routelark::dialplan {
namespace {

// Configurations are turned into plans, plans into tables with a row for each kind of call and a
// cell for each phone port, and the tests look up rows by kind to read their cells. Two ways lead
// to a table: with the area code taken from the configuration, or with the plan alone, where the
// code is found in the plan's maps or assumed. Further tests compare two tables and print one as
// text.
DialPlan PlanOf(const Configuration& config) {
  return DialPlanFromGeneration(config, RunGeneration(config));
}

// Hands over the configuration's area code. Tests of how the code is found in a plan call
// BuildCallsTable themselves, without it.
CallsTable TableOf(const Configuration& config) {
  return BuildCallsTable(PlanOf(config), AreaCodeOf(config));
}

// The pointer leads into the table's own rows, so the table must outlive it. Null means no such
// row, which tests also use to show that a call is not asked about.
const CallRow* Row(const CallsTable& table, std::string_view kind) {
  for (const CallRow& row : table.rows) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// A missing row becomes a readable text instead of a null dereference, so the failed comparison
// says which row was looked for. A port beyond the row's cells makes at() throw.
std::string Answer(const CallsTable& table, std::string_view kind, std::size_t port = 0) {
  const CallRow* row = Row(table, kind);
  if (!row) return "(no row " + std::string(kind) + ")";
  return row->cells.at(port).summary.Text();
}

TEST(CallsTable, AsksAboutTheCallsThePlanOffers) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  // These switch on what the defaults may leave out, so that the line, the speed dial and single
  // stage dialing have calls to ask about.
  config.trunkFlag(Trunk::LINE, TrunkFlag::DirectAccessEnable) = 1;
  config.portFlag(0, PortFlag::LINEEnable) = 1;
  config.portFlag(0, PortFlag::SpeedDialEnable) = 1;
  config.singleStage = {1, "OBiTALK", "123456789", "5=987654321"};
  const CallsTable table = TableOf(config);
  EXPECT_EQ(table.ports, (std::vector<std::string>{"PH1", "PH2"}));

  std::vector<std::string> kinds;
  // Kind and keys are joined with a blank, so "Speed dial 5 5" is the kind "Speed dial 5" dialed
  // with the key 5.
  for (const CallRow& row : table.rows) kinds.push_back(row.kind + " " + row.keys);
  for (const char* expected :
       {"911 emergency 911", "10-digit number 4085550123", "Auto attendant **0", "## alone ##",
        "# alone #", "**1 + number **114085550123", "**9 + number **9500123456",
        "Speed dial 5 5"}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), expected), kinds.end()) << expected;
  }
  // A keypad cannot dial a SIP URI unless a trunk offers IP dialing.
  EXPECT_EQ(Row(table, "SIP URI by IP address"), nullptr);
  // "#" is the other phone port on each port; "##" the line, for PH1 only:
  // on PH2 the first "#" already ends dialing.
  EXPECT_EQ(Answer(table, "# alone", 0), "PHONE Port 2");
  EXPECT_EQ(Answer(table, "# alone", 1), "PHONE Port 1");
  EXPECT_EQ(Answer(table, "## alone", 0), "PSTN Line");
  EXPECT_EQ(Answer(table, "## alone", 1), "PHONE Port 1 (# after the 1st key is not dialed.)");
}

TEST(CallsTable, NumbersUseTheConfigurationsAreaCode) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::LINE, TrunkFlag::SevenDigitAddAreaCodeEnable) = 1;
  config.trunkString(Trunk::LINE, TrunkString::SevenDigitAddAreaCode) = "512";
  const DialPlan plan = PlanOf(config);
  // The code must come out the same whether it is read from the setting or found again in the
  // generated maps.
  EXPECT_EQ(AreaCodeOf(config), "512");
  EXPECT_EQ(AreaCodeInPlan(plan), "512");
  const CallsTable fromPlan = BuildCallsTable(plan);
  EXPECT_EQ(fromPlan.areaCode, "512");
  EXPECT_FALSE(fromPlan.areaCodeAssumed);
  // The area code 512 in front of 5550123, and with a leading 1 in the row below.
  EXPECT_EQ(Row(fromPlan, "10-digit number")->keys, "5125550123");
  EXPECT_EQ(Row(fromPlan, "11-digit number")->keys, "15125550123");

  // These defaults name no area code, so the table falls back on the assumed one and says that it
  // did.
  const CallsTable assumed = BuildCallsTable(PlanOf(DefaultConfiguration(Model::OBi110)));
  EXPECT_EQ(assumed.areaCode, kAssumedAreaCode);
  EXPECT_TRUE(assumed.areaCodeAssumed);
}

TEST(CallsTable, TheAreaCodeIsReadAfterALeadingOne) {
  // An inserted prefix counts as an area code when three digits are left after an optional leading
  // 1: 1415 and 415 both give 415. The four digits of 2415 do not start with 1, and 14 is too
  // short, so both give nothing.
  const struct {
    const char* map;
    const char* areaCode;
  } cases[] = {{"(<1415>[2-9]xxxxxx)", "415"},
               {"(<415>[2-9]xxxxxx)", "415"},
               {"(<2415>[2-9]xxxxxx)", ""},
               {"(<14>[2-9]xxxxxx)", ""}};
  for (const auto& c : cases) {
    DialPlan plan;
    plan.digitMaps["sp1"] = c.map;
    EXPECT_EQ(AreaCodeInPlan(plan), c.areaCode) << c.map;
  }
}

TEST(CallsTable, CellsSayWhereTheCallGoesOrWhyNot) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::SP1, TrunkFlag::IPDialingEnable) = 1;
  config.trunkFlag(Trunk::SP1, TrunkFlag::SIPURIDialingEnable) = 1;
  const CallsTable table = TableOf(config);
  // The prefix **1 is dialed but does not appear in the number that SP1 receives.
  EXPECT_EQ(Answer(table, "**1 + number"), "SP1 Service 14085550123");
  ASSERT_NE(Row(table, "SIP URI by IP address"), nullptr);
  // A keypad has no dot, so stars stand between the parts of the address.
  EXPECT_EQ(Row(table, "SIP URI by IP address")->keys, "192*168*1*20");

  // A plan whose port map cannot be read says so in every cell.
  DialPlan broken = PlanOf(config);
  // The parenthesis is never closed, so the first port's map cannot be read at all, whatever
  // number is dialed.
  broken.dialers[0].digitMap = "(1xx";
  const CallsTable unreadable = BuildCallsTable(broken);
  for (const CallRow& row : unreadable.rows) {
    EXPECT_EQ(row.cells[0].summary.outcome, Outcome::Unreadable) << row.kind;
  }
  std::vector<ModelChoices> marks;
  // A cell that fails opens with "! ". Only the first 15 characters are compared, which leaves the
  // details of the error free to change.
  EXPECT_EQ(CellText(unreadable.rows[0].cells[0].summary, marks).substr(0, 15), "! Cannot read P");
}

TEST(CallsTable, ComparingNamesOnlyTheCallsThatChange) {
  const Configuration before = DefaultConfiguration(Model::OBi110);
  // A table compared with its equal gives no changes, so whatever is found below comes from the
  // one changed setting.
  EXPECT_TRUE(CompareCallsTables(TableOf(before), TableOf(before)).empty());

  Configuration after = before;
  after.portString(0, PortString::PrimaryLine) = "SP2";
  const std::vector<CallChange> changes = CompareCallsTables(TableOf(before), TableOf(after));
  ASSERT_FALSE(changes.empty());
  for (const CallChange& change : changes) {
    SCOPED_TRACE(change.kind);
    // Both sides must be there before they are dereferenced. These two configurations have the
    // same port, so neither side may be empty.
    ASSERT_TRUE(change.before && change.after);
    EXPECT_NE(change.before->Text(), change.after->Text());
    EXPECT_EQ(change.kind.find(" + number"), std::string::npos);  // access codes go where they went
  }
  // An empty list of changes still prints one sentence rather than nothing.
  EXPECT_EQ(FormatCallChanges({}), std::vector<std::string>{"No call changes."});

  // A port only one side has is named, with nothing on the other side.
  const std::vector<CallChange> ports =
      CompareCallsTables(TableOf(before), TableOf(DefaultConfiguration(Model::OBi202)));
  // The second model has a port PH2 that the first lacks, so its calls have an answer after and
  // none before.
  EXPECT_TRUE(std::any_of(ports.begin(), ports.end(), [](const CallChange& c) {
    return c.port == "PH2" && !c.before && c.after;
  }));
}

TEST(CallsTable, TextTableMarksFailuresAndModelChoices) {
  const std::vector<std::string> lines =
      FormatCallsTable(TableOf(DefaultConfiguration(Model::OBi202)));
  // Guards the fixed indexes below: the note on the area code comes first, and the table's heading
  // is the third line.
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Numbers use the area code 408 (assumed: the plan names none).");
  EXPECT_EQ(lines[2].substr(0, 4), "Call");
  // Collected over all lines, so the test does not depend on which row fails or where the legend
  // stands.
  bool failure = false;
  bool legend = false;
  for (const std::string& line : lines) {
    failure |= line.find("  ! ") != std::string::npos;
    legend |= line.rfind("*1 model choice: ", 0) == 0;
    EXPECT_NE(line.back(), ' ') << line;
  }
  EXPECT_TRUE(failure);  // 911 is not offered on these defaults
  EXPECT_TRUE(legend);
}

}  // namespace
}  // namespace routelark::dialplan
