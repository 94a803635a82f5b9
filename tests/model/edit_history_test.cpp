// SPDX-License-Identifier: Apache-2.0
// The undo history over plain configurations: steps by difference, runs of
// typing, undo and redo back and forth, and what the steps cost.
#include <gtest/gtest.h>

#include "model/config_file.h"
#include "model/defaults.h"
#include "model/edit_history.h"

namespace routelark {
namespace {

// Follows an EditHistory through its order of use: StartHistory takes the configuration as it
// stands, a change to it is then reported with RecordEdit, and UndoEdit and RedoEdit write the
// older or newer state back into the same configuration. Action builds the description that goes
// with a change, with fixed pages and focus, and a run name only where typing is to be gathered
// into one step. The tests compare whole states, count steps and measure the text the steps hold.
EditAction Action(std::string_view name, std::string_view run = {}) {
  return EditAction{name, run, PageSelections{0, 1}, PageSelections{1, 2}, "PH1.SP2Enable"};
}

TEST(EditHistoryTest, UndoAndRedoGiveBackEveryStateByteForByte) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  EditHistory history;
  StartHistory(history, config);
  // files[0] is the state before any action and files[k] the state after action k; the loops below
  // use them as the expected text.
  std::vector<std::string> files = {WriteConfigurationFile(config)};
  const auto act = [&](std::string_view name, auto&& change) {
    change();
    ASSERT_TRUE(RecordEdit(history, config, Action(name)));
    files.push_back(WriteConfigurationFile(config));
  };
  act("Tick SP2 on PH1", [&] {
    config.portFlag(0, Trunk::SP2) = 1;
    config.portString(0, PortString::PrimaryLine) = "SP2";
  });
  act("Change Model to OBi202", [&] { config = DefaultConfiguration(Model::OBi202); });
  act("Typing in Area code", [&] {
    config.trunkString(Trunk::SP1, TrunkString::SevenDigitAddAreaCode) = "415";
    config.singleStage = {1, "SP1", "1|2", "3"};
    config.trunkFlag(Trunk::SP1, TrunkFlag::SevenDigitAddAreaCodeEnable) = 7;
  });
  EXPECT_FALSE(RecordEdit(history, config, Action("nothing")));
  EXPECT_EQ(UndoName(history), "Typing in Area code");
  EXPECT_EQ(RedoName(history), "");

  // Undoing step k must give files[k - 1]; with three actions k runs from 3 down to 1, and the
  // next undo finds nothing left.
  for (std::size_t k = files.size() - 1; k > 0; --k) {
    const EditStep* step = UndoEdit(history, config);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->pagesBefore.SelectedTrunkPage, 1);
    EXPECT_EQ(step->focus, "PH1.SP2Enable");
    EXPECT_EQ(WriteConfigurationFile(config), files[k - 1]) << k;
  }
  EXPECT_EQ(UndoEdit(history, config), nullptr);
  EXPECT_EQ(RedoName(history), "Tick SP2 on PH1");
  for (std::size_t k = 1; k < files.size(); ++k) {
    ASSERT_NE(RedoEdit(history, config), nullptr);
    EXPECT_EQ(WriteConfigurationFile(config), files[k]) << k;
  }
  EXPECT_EQ(RedoEdit(history, config), nullptr);
  // Whatever the form went through, the history still sees it as it is.
  EXPECT_FALSE(RecordEdit(history, config, Action("nothing")));
}

TEST(EditHistoryTest, AnActionAfterAnUndoDropsTheStepsThatCouldBeRedone) {
  Configuration config;
  EditHistory history;
  StartHistory(history, config);
  config.singleStage.From = "1";
  RecordEdit(history, config, Action("first"));
  config.singleStage.To = "2";
  RecordEdit(history, config, Action("second"));
  UndoEdit(history, config);
  UndoEdit(history, config);
  // Both steps are undone by now, so recording the third drops them and leaves one step in all.
  config.singleStage.Enable = 1;
  RecordEdit(history, config, Action("third"));
  EXPECT_EQ(RedoName(history), "");
  EXPECT_EQ(history.steps.size(), 1u);
  UndoEdit(history, config);
  EXPECT_EQ(config, Configuration{});
}

TEST(EditHistoryTest, ARunOfTypingInOneFieldIsOneStep) {
  Configuration config;
  EditHistory history;
  StartHistory(history, config);
  for (const char* text : {"5", "55", "555"}) {
    config.singleStage.From = text;
    RecordEdit(history, config, Action("Typing in From", "SingleStage.From"));
  }
  // The field's clean-up on leaving joins the run, and ends it.
  config.singleStage.From = "55";
  config.singleStage.Enable = 1;
  RecordEdit(history, config, Action("Typing in From", "SingleStage.From"));
  EndTypingRun(history);
  ASSERT_EQ(history.steps.size(), 1u);
  EXPECT_EQ(history.steps[0].changes.size(), 2u);
  EXPECT_EQ(history.steps[0].pagesAfter.SelectedTrunkPage, 2);

  // The same field again, but the run was ended, so this is step 2. The To field makes step 3, and
  // From after it step 4, since a run goes on only while the last step belongs to it.
  config.singleStage.From = "551";
  RecordEdit(history, config, Action("Typing in From", "SingleStage.From"));
  config.singleStage.To = "9";
  RecordEdit(history, config, Action("Typing in To", "SingleStage.To"));
  config.singleStage.From = "5519";
  RecordEdit(history, config, Action("Typing in From", "SingleStage.From"));
  EXPECT_EQ(history.steps.size(), 4u);

  UndoEdit(history, config);
  UndoEdit(history, config);
  UndoEdit(history, config);
  EXPECT_EQ(config.singleStage.From, "55");
  UndoEdit(history, config);
  EXPECT_EQ(config, Configuration{});
  // Typing after an undo starts a step of its own.
  RedoEdit(history, config);
  // The redo brought back step 1 alone, and typing now drops the three steps after it: one step
  // kept and one new make two.
  config.singleStage.From = "7";
  RecordEdit(history, config, Action("Typing in From", "SingleStage.From"));
  EXPECT_EQ(history.steps.size(), 2u);
}

TEST(EditHistoryTest, StepsHoldOnlyWhatChangedSoAHugeValueIsNotCopied) {
  Configuration config;
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = std::string(20'000'000, '1');
  EditHistory history;
  StartHistory(history, config);
  for (int k = 0; k < 1000; ++k) {
    config.portFlag(0, k % kTrunkCount) ^= 1;
    config.singleStage.To = std::to_string(k);
    ASSERT_TRUE(RecordEdit(history, config, Action("Tick")));
  }
  // A single copy of the 20,000,000 characters would go far past this bound, so the thousand steps
  // cannot hold one.
  EXPECT_LT(HistoryTextBytes(history), 1'000'000u);
  config.trunkString(Trunk::SP1, TrunkString::UserRules) += "2";
  RecordEdit(history, config, Action("Typing in User Rules list"));
  // A changed string is held whole, before and after: 20,000,000 and 20,000,001 characters, just
  // over the bound.
  EXPECT_GT(HistoryTextBytes(history), 40'000'000u);
  UndoEdit(history, config);
  EXPECT_EQ(config.trunkString(Trunk::SP1, TrunkString::UserRules).size(), 20'000'000u);
}

}  // namespace
}  // namespace routelark
