// SPDX-License-Identifier: Apache-2.0
// The main window: start-up, the event loop, the menu commands, the
// Device box and the model change, closing and shutdown.
#pragma once

#include <string>
#include <vector>

#include "ui/form/app_state.h"

namespace routelark::ui {

// Menu item numbers.
namespace MenuItem {
enum : int {
  OutputXmlFile,
  OutputTextFile,
  ExportConfiguration,
  ImportConfiguration,
  Exit,
  Defaults,
  About,
  PreviewOutput,
  TestDialing,
  Save,
  OpenRecent,
  Undo,
  Redo,
  Handbook,
  RuleBuilder,
  ZoomIn,
  ZoomOut,
  ActualSize
};
}

// Everything main does before it enters the loop: a write past the file size
// limit made an error rather than the end, OBi110, the window and its
// menus (shown at once, so an import error appears over it), the defaults,
// the import of args[0] if given, the Device box, both panels, the Single
// Stage Dialing row, the snapshot, and the offer of a recovery copy left by
// a window that did not close. A QApplication must exist.
void StartUp(AppState& state, const std::vector<std::string>& args);
// One turn of the event loop, blocking until there is an event.
void RunLoopTurn(AppState& state);
// Turns of the loop for as long as events are queued or one is stored,
// without blocking; for tests, after they click or type.
void ProcessPendingEvents(AppState& state);
// Turns until Exit or a confirmed close; returns the exit code (0).
int RunEventLoop(AppState& state);
void ShutDown(AppState& state);
// What ShutDown does before it takes the window apart: the recovery copy
// and its lock go. True when nothing of the program's is left for another
// program to ask for (it holds neither the clipboard nor the selection),
// so that the process may end without taking the window apart: everything
// it keeps is on disk by then.
bool EndSession(AppState& state);

// "Rebuilding the view": both panels and the Single Stage Dialing row.
void RebuildView(AppState& state);

}  // namespace routelark::ui
