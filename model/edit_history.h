// SPDX-License-Identifier: Apache-2.0
// The form's undo and redo history: each step is one user action, kept as
// the settings it changed (before and after) and what the window showed
// around it, so that a step costs memory by what changed, not by the size
// of the form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/configuration.h"

namespace routelark {

// Where one setting of the form lives.
enum class SettingArea : std::uint8_t {
  Model,
  PortFlag,
  PortString,
  TrunkFlag,
  TrunkString,
  SingleStageEnable,
  SingleStageTrunk,
  SingleStageFrom,
  SingleStageTo,
};

struct SettingChange {
  SettingArea area;
  std::uint8_t owner = 0;  // port or trunk index
  std::uint8_t key = 0;    // key index within the area
  Flag flagBefore = 0;     // flags and the model
  Flag flagAfter = 0;
  std::string textBefore;  // texts
  std::string textAfter;
};

// What the window showed: the selected pages and the control, by name,
// that the step came from or that had the keyboard focus.
struct EditView {
  PageSelections pages;
  std::string focus;
};

struct EditStep {
  std::string name;  // "Tick SP2 on PH1", "Defaults", "Typing in SP1 User Rules list"
  std::vector<SettingChange> changes;
  PageSelections pagesBefore;
  PageSelections pagesAfter;
  std::string focus;
  std::string run;  // the field a run of typing is in; empty for every other step
};

struct EditHistory {
  Configuration last;  // the form as the last step left it
  std::vector<EditStep> steps;
  std::size_t done = 0;  // steps [0, done) can be undone, [done, size) redone
  bool runOpen = false;  // the last step still takes more typing of its run
};

// A fresh history over the form as it is now.
void StartHistory(EditHistory& history, const Configuration& now);

// What the action that has just run is called and where it happened.
struct EditAction {
  std::string_view name;
  std::string_view run;  // a field's name when the action is typing in it
  PageSelections pagesBefore;
  PageSelections pagesAfter;
  std::string_view focus;
};

// Compares the form with the last recorded one. A difference becomes a new
// step (dropping the steps that could be redone), or joins the last step
// when that is an open run of typing in the same field. True when anything
// was recorded.
bool RecordEdit(EditHistory& history, const Configuration& now, const EditAction& action);
// The run of typing that the last step holds takes no more typing.
void EndTypingRun(EditHistory& history);

// Puts the form back as it was before the last done step (Undo) or after the
// next undone one (Redo); the step, or nullptr when there is none.
const EditStep* UndoEdit(EditHistory& history, Configuration& config);
const EditStep* RedoEdit(EditHistory& history, Configuration& config);

// The names of the steps that Undo and Redo would take; "" when none.
std::string_view UndoName(const EditHistory& history);
std::string_view RedoName(const EditHistory& history);

// The bytes the steps take, their texts included (not the last form).
std::size_t HistoryTextBytes(const EditHistory& history);

}  // namespace routelark
