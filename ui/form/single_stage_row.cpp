// SPDX-License-Identifier: Apache-2.0
// The Single Stage Dialing row: on/off, the trunk it uses, and its From and
// To lists. Its controls stand on the window itself, below the trunk panel.
#include "ui/form/single_stage_row.h"

#include <iterator>

#include "model/form_choices.h"
#include "ui/form/control_help.h"
#include "ui/form/form_tab_chain.h"
#include "ui/form/trunk_panel.h"
#include "ui/form/trunk_panel_rules.h"
#include "ui/toolkit/toolkit_captions.h"
#include "ui/toolkit/toolkit_focus.h"
#include "ui/toolkit/toolkit_keep.h"

namespace routelark::ui {

namespace {

// The row's controls by name: the object name, and what a screen reader
// calls the control where its caption would not say it.
struct RowControl {
  // A pointer to member, so one constant table serves whichever SingleStageControls is passed in;
  // the handle itself is read only when NameRowControl runs.
  Handle SingleStageControls::*control;
  std::string_view name;
  std::string_view accessible;
  std::string_view help;  // a tool tip and accessible description
};
constexpr std::string_view kSingleStageHelp =
    "Callers listed under From who call in on the chosen trunk dial on at once: the access code "
    "of a trunk, such as *1 for SP1, and the number, with no second dial tone in between";
constexpr std::string_view kTrunkHelp = "The trunk on which single stage dialing takes calls in";
constexpr std::string_view kFromHelp =
    "The callers' numbers, separated by |, whose calls single stage dialing passes on";
constexpr std::string_view kToHelp =
    "Numbered destinations, separated by |, each a slot from 2 to 99, =, and a number, such as "
    "2=123456789";
constexpr RowControl kRowControls[] = {
    {&SingleStageControls::check, "SingleStage.Enable", "", kSingleStageHelp},
    {&SingleStageControls::trunkLabel, "SingleStage.TrunkLabel", "", ""},
    {&SingleStageControls::fromLabel, "SingleStage.FromLabel", "", ""},
    {&SingleStageControls::fromField, "SingleStage.From", "Single Stage Dialing From", kFromHelp},
    {&SingleStageControls::toLabel, "SingleStage.ToLabel", "", ""},
    {&SingleStageControls::toField, "SingleStage.To", "Single Stage Dialing To", kToHelp},
    {&SingleStageControls::trunkChoice, "SingleStage.Trunk", "Single Stage Dialing Trunk",
     kTrunkHelp},
};
// The trunk box is made apart from the rest, by BuildSingleStageTrunkChoice.
constexpr const RowControl& kTrunkChoiceName = kRowControls[std::size(kRowControls) - 1];
// kTrunkChoiceName finds its entry by position, so the trunk box must stay last in the table. An
// entry added after it stops the build here.
static_assert(kTrunkChoiceName.control == &SingleStageControls::trunkChoice);

// The control must have been created already, as its handle is read from the row at this moment.
void NameRowControl(const SingleStageControls& row, const RowControl& named) {
  const Handle control = row.*named.control;
  SetName(control, named.name);
  DescribeControl(control, named.accessible, named.help);
}

}  // namespace

// Makes everything in the row but the trunk box, with the configured tick and texts. It does not
// grey the fields when the row is off; RefreshSingleStageDialing does that.
void CreateSingleStageControls(AppState& state) {
  const SingleStageDialing& dialing = state.config.singleStage;
  SingleStageControls& row = state.singleStage;
  row.check = CreateCheckBox(16, 640, 110, 20, "Single Stage Dialing", dialing.Enable == 1);
  FitWidthToText(row.check);
  row.trunkLabel = CreateTopLabel(130, 643, 35, 22, "Trunk:");
  row.fromLabel = CreateTopLabel(245, 643, 35, 22, "From:");
  row.fromField = CreateTextField(275, 640, 210, 20, dialing.From, false);
  row.toLabel = CreateTopLabel(254, 678, 15, 22, "To:");
  row.toField = CreateTextField(275, 675, 210, 20, dialing.To, false);
  for (const RowControl& named : kRowControls) {
    // Compares addresses, not contents, which works only because the loop variable is a reference
    // into the table.
    if (&named != &kTrunkChoiceName) NameRowControl(row, named);
  }
}

// Can run repeatedly: the present box is handed to KeepComboBox and the handle that comes back is
// stored, so callers must read row.trunkChoice afresh afterwards.
void BuildSingleStageTrunkChoice(AppState& state) {
  SingleStageControls& row = state.singleStage;
  row.trunkChoice = KeepComboBox(row.trunkChoice, 166, 639, 68, 22);
  NameRowControl(row, kTrunkChoiceName);
  SetItems(row.trunkChoice, SingleStageTrunkItems(state.config));
  // A configured trunk that is not among the items leaves the box with no selection (-1); the
  // setting itself is not rewritten here.
  SelectChoiceByText(row.trunkChoice, state.config.singleStage.Trunk);
  SetEnabled(row.trunkChoice, state.config.singleStage.Enable == 1);
  FinishKeeping();
  OrderFormTabChain(state);
}

void RefreshSingleStageDialing(AppState& state) {
  const SingleStageDialing& dialing = state.config.singleStage;
  SingleStageControls& row = state.singleStage;
  // Enable counts as on only when it is exactly 1; another value shows as unticked.
  SetState(row.check, dialing.Enable == 1 ? 1 : 0);
  // Comes before the loop below, which needs the handle this call stores.
  BuildSingleStageTrunkChoice(state);
  SetText(row.fromField, dialing.From);
  SetText(row.toField, dialing.To);
  // The check box is left out of the list: greyed with the rest, it could not turn the row on
  // again.
  for (Handle control :
       {row.trunkLabel, row.trunkChoice, row.fromLabel, row.fromField, row.toLabel, row.toField}) {
    SetEnabled(control, dialing.Enable == 1);
  }
}

// Returns true for an event of the row's controls even when it changes nothing, such as one of the
// trunk box that is not Changed.
bool HandleSingleStageEvent(AppState& state, const Event& event) {
  SingleStageControls& row = state.singleStage;
  SingleStageDialing& dialing = state.config.singleStage;
  const Handle control = event.control;
  const bool changed = event.type == ControlEventType::Changed;
  if (control == row.check) {
    // Stored before the refresh, which sets the box from the flag and would otherwise undo the
    // click.
    dialing.Enable = GetState(control);
    RefreshSingleStageDialing(state);
  } else if (control == row.trunkChoice) {
    if (changed) dialing.Trunk = GetText(control);
  } else if (control == row.fromField || control == row.toField) {
    std::string& list = control == row.fromField ? dialing.From : dialing.To;
    if (changed) {
      // While typing, the text is stored as it stands; cleaning it now would rewrite the field
      // under the user's hands.
      list = GetText(control);
    } else {
      // An event other than Changed cleans the list, updating both the setting and the field.
      CleanListField(control, list);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace routelark::ui
