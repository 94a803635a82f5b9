// SPDX-License-Identifier: Apache-2.0
// Undo and Redo in the window: each turn of the loop that changed the form
// becomes one step of the history, named after what the user did; Undo and
// Redo put the form back and show it as it was.
#pragma once

#include <string>

#include "ui/form/app_state.h"

namespace routelark::ui {

// What an event is about to do, named before it runs (the handler may free
// the control it came from).
struct PendingStep {
  std::string name;  // "Tick SP2 on PH1"
  std::string run;   // the text field typed in, for a run of typing
  std::string focus;
  PageSelections pagesBefore;
  bool endsRun = false;  // the field lost the focus
  bool records = true;   // false for Undo and Redo themselves
};

// focusName: the control that had the keyboard focus when a deferred
// command was stored.
PendingStep NameStep(const AppState& state, const Event& event, const std::string& focusName);
// After the event ran: what it changed becomes a step.
void RecordStep(AppState& state, const PendingStep& pending);

void UndoCommand(AppState& state);
void RedoCommand(AppState& state);
// The Edit menu's Undo and Redo: named after their steps, greyed out when
// there are none.
void ShowUndoAndRedo(const AppState& state);

}  // namespace routelark::ui
