// SPDX-License-Identifier: Apache-2.0
#include "ui/form/edit_steps.h"

#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {
namespace {

// " on PH1" or " on SP2" for a control of a port or trunk page; nothing for
// the rest of the window.
std::string OwnerOf(const std::string& controlName) {
  // Only the part before the first dot counts, and it must be a known port or trunk name; other
  // names, dotted or not, add nothing to the step name.
  const std::size_t dot = controlName.find('.');
  if (dot == std::string::npos) return {};
  const std::string owner = controlName.substr(0, dot);
  const bool port = owner == PortNames[0] || owner == PortNames[1];
  return port || TrunkIndexOf(owner) != kNoTrunk ? " on " + owner : std::string();
}

// What the control is called, without the colon of its caption.
std::string Called(Handle control) {
  // Strips every trailing colon and space, so "Trunk: " becomes "Trunk".
  std::string name = AccessibleNameOf(control);
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

// These names stand when the command sets no stepName of its own, as when an import could not open
// its file.
std::string_view MenuStepName(int item) {
  switch (item) {
    case MenuItem::Defaults:
      return "Defaults";
    case MenuItem::ImportConfiguration:
    case MenuItem::OpenRecent:
      return "Import Configuration";
    default:
      return "Change";
  }
}

// Selects the pages, rebuilds the view and gives the focus to the control
// the step came from.
void ShowStep(AppState& state, const PageSelections& pages, const std::string& focus) {
  SetState(state.deviceChoice, state.config.DeviceModel);
  state.pages = pages;
  RebuildView(state);
  // Looked up by name after the rebuild, since a handle from before it may no longer be valid. If
  // no control has that name, the focus is not set here.
  if (const Handle control = ControlNamed(focus)) FocusControl(control);
}

}  // namespace

// Must run before the event's handler, while the control still exists and the pages are the old
// ones. The control already shows the user's new value, so its text serves as the "to" part.
PendingStep NameStep(const AppState& state, const Event& event, const std::string& focusName) {
  PendingStep step;
  step.pagesBefore = state.pages;
  step.focus = focusName;
  if (event.kind == EventKind::Menu) {
    // Recording an undo would make it a new step in the very history it moves through.
    step.records = event.menuItem != MenuItem::Undo && event.menuItem != MenuItem::Redo;
    step.name = MenuStepName(event.menuItem);
    return step;
  }
  // Other events, or a control already gone, give a nameless step that still keeps the pages and
  // the focus name passed in.
  if (event.kind != EventKind::Control || !IsLive(event.control)) return step;
  const Handle control = event.control;
  const std::string name = NameOf(control);
  step.focus = name;
  // An edit made in a window beside the form, over several controls, is one
  // step.
  step.run = event.run;
  if (control == state.deviceChoice) {
    step.name = "Change Model to " + GetText(control);
  } else if (control == state.portPanel || control == state.trunkPanel) {
    step.name = "Show " + GetText(control);
  } else {
    switch (KindOf(control)) {
      case ControlKind::ComboBox:
        step.name = "Change " + Called(control) + OwnerOf(name) + " to " + GetText(control);
        break;
      case ControlKind::CheckBox:
        step.name =
            (GetState(control) == 1 ? "Tick " : "Untick ") + Called(control) + OwnerOf(name);
        break;
      case ControlKind::TextField:
        step.name = "Typing in " + Called(control) + OwnerOf(name);
        // The field's name serves as the run's key, so successive edits in one field share it; a
        // run given by the event takes precedence.
        if (step.run.empty()) step.run = name;
        step.endsRun = event.type == ControlEventType::LostFocus;
        break;
      default:
        step.name = "Change " + Called(control) + OwnerOf(name);
        break;
    }
  }
  return step;
}

void RecordStep(AppState& state, const PendingStep& pending) {
  if (!pending.records) return;
  // A name set by the command during the turn beats the one worked out beforehand.
  const std::string name = state.stepName.empty() ? pending.name : state.stepName;
  RecordEdit(state.history, state.config,
             EditAction{name, pending.run, pending.pagesBefore, state.pages, pending.focus});
  // Ended after recording, so a change made by the lost-focus check still belongs to the typing
  // before it.
  if (pending.endsRun) EndTypingRun(state.history);
}

// Goes back to the pages shown before the step, where Redo takes those shown after it. With
// nothing to undo, the view is left alone.
void UndoCommand(AppState& state) {
  if (const EditStep* step = UndoEdit(state.history, state.config))
    ShowStep(state, step->pagesBefore, step->focus);
}

void RedoCommand(AppState& state) {
  if (const EditStep* step = RedoEdit(state.history, state.config))
    ShowStep(state, step->pagesAfter, step->focus);
}

// An empty name means there is no step: the item then shows the bare word and is greyed out.
void ShowUndoAndRedo(const AppState& state) {
  const std::string_view undo = UndoName(state.history);
  const std::string_view redo = RedoName(state.history);
  SetMenuItemText(MenuItem::Undo, undo.empty() ? "Undo" : "Undo " + std::string(undo), 'U');
  SetMenuItemText(MenuItem::Redo, redo.empty() ? "Redo" : "Redo " + std::string(redo), 'R');
  SetMenuItemEnabled(MenuItem::Undo, !undo.empty());
  SetMenuItemEnabled(MenuItem::Redo, !redo.empty());
}

}  // namespace routelark::ui
