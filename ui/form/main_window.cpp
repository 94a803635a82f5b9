// SPDX-License-Identifier: Apache-2.0
// The main window: start-up, the event loop with its deferred commands and
// page switches, the Device box and the model change, and shutdown.
#include "ui/form/main_window.h"

#include <QCoreApplication>
#include <QDir>

#include "fileio/file_io.h"
#include "model/config_file.h"
#include "model/defaults.h"
#include "ui/form/commands.h"
#include "ui/form/edit_steps.h"
#include "ui/form/handbook.h"
#include "ui/form/port_panel.h"
#include "ui/form/recovery.h"
#include "ui/form/remembered_places.h"
#include "ui/form/single_stage_row.h"
#include "ui/form/trunk_panel.h"
#include "ui/toolkit/toolkit_focus.h"
#include "ui/toolkit/toolkit_zoom.h"
#include "ui/tools/tool_windows.h"

namespace routelark::ui {
namespace {

constexpr std::string_view kWindowTitle = "Routelark";
constexpr int kInnerWidth = 500;
constexpr int kInnerHeight = 725;

struct MenuLine {
  std::string_view title;  // a new menu when not empty
  char titleKey;           // the title's mnemonic
  int item;                // -1: a separator
  std::string_view text;
  char key;  // the item's mnemonic
  std::string_view shortcut = {};
};
constexpr MenuLine kMenuLines[] = {
    {"File", 'F', MenuItem::OutputXmlFile, "Output XML File", 'O'},
    {{}, 0, -1, {}, 0},
    {{}, 0, MenuItem::OutputTextFile, "Output Text File", 'T'},
    {{}, 0, -1, {}, 0},
    {{}, 0, MenuItem::Save, "Save Configuration", 'S', "Ctrl+S"},
    {{}, 0, MenuItem::ExportConfiguration, "Export Configuration", 'E', "Ctrl+Shift+S"},
    {{}, 0, MenuItem::ImportConfiguration, "Import Configuration", 'I', "Ctrl+O"},
    {{}, 0, MenuItem::OpenRecent, "Open Recent", 'R'},
    {{}, 0, -1, {}, 0},
    {{}, 0, MenuItem::Exit, "Exit", 'x', "Ctrl+Q"},
    {"Edit", 'E', MenuItem::Undo, "Undo", 'U', "Ctrl+Z"},
    {{}, 0, MenuItem::Redo, "Redo", 'R', "Ctrl+Shift+Z|Ctrl+Y"},
    {{}, 0, -1, {}, 0},
    {{}, 0, MenuItem::Defaults, "Defaults", 'D'},
    {"View", 'V', MenuItem::ZoomIn, "Zoom In", 'I', "Ctrl++"},
    {{}, 0, MenuItem::ZoomOut, "Zoom Out", 'O', "Ctrl+-"},
    {{}, 0, MenuItem::ActualSize, "Actual Size", 'A', "Ctrl+0"},
    {"Tools", 'T', MenuItem::PreviewOutput, "Preview Output", 'P', "Ctrl+Shift+P"},
    {{}, 0, MenuItem::TestDialing, "Test Dialing", 'T', "Ctrl+T"},
    {{}, 0, MenuItem::RuleBuilder, "Rule Builder", 'B', "Ctrl+B"},
    {"Help", 'H', MenuItem::Handbook, "Routelark Handbook", 'H', "F1"},
    {{}, 0, MenuItem::About, "About", 'A'},
};

// Every mnemonic is a letter of its own text.
constexpr bool HasLetter(std::string_view text, char key) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (char c : text) {
    if (lower(c) == lower(key)) return true;
  }
  return key == 0;
}
constexpr bool MnemonicsAreLetters() {
  for (const MenuLine& line : kMenuLines) {
    if (!HasLetter(line.title, line.titleKey) || !HasLetter(line.text, line.key)) return false;
  }
  return true;
}
static_assert(MnemonicsAreLetters());

// Keys that take the focus to the places most used in a form of some sixty
// stops.
struct FocusKey {
  std::string_view keys;
  std::string_view control;
};
constexpr FocusKey kFocusKeys[] = {
    {"Alt+D", "deviceChoice"},
    {"Alt+P", "PortPanel"},
    {"Alt+K", "TrunkPanel"},
    {"Alt+S", "SingleStage.Enable"},
};
// None takes a menu's key.
static_assert([] {
  for (const FocusKey& key : kFocusKeys) {
    for (const MenuLine& line : kMenuLines) {
      if (line.titleKey != 0 && key.keys.size() == 5 && key.keys.substr(0, 4) == "Alt+" &&
          (key.keys[4] | 0x20) == (line.titleKey | 0x20)) {
        return false;
      }
    }
  }
  return true;
}());

void CreateMenus() {
  for (const MenuLine& line : kMenuLines) {
    if (!line.title.empty()) AddMenuTitle(line.title, line.titleKey);
    if (line.item < 0) {
      AddMenuSeparator();
    } else if (line.item == MenuItem::OpenRecent) {
      AddFileSubmenu(line.item, line.text, line.key);
    } else {
      AddMenuItem(line.item, line.text, line.shortcut, line.key);
    }
  }
}

void CreateDeviceBox(AppState& state) {
  state.deviceLabel = CreateLabel(175, 15, 40, 22, "Device:");
  state.deviceChoice = CreateComboBox(217, 11, 60, 22);
  SetName(state.deviceChoice, "deviceChoice");
  SetAccessibleName(state.deviceChoice, "Device model");
  for (std::string_view name : DeviceNames) AppendItem(state.deviceChoice, name);
  SetState(state.deviceChoice, state.config.DeviceModel);
}

// A command, a page switch or closing the window waits until every event
// already queued (above all a field's lost focus) has been handled, so the
// change prompt and any export see the checked field.
bool IsDeferred(const AppState& state, const Event& event) {
  return event.kind == EventKind::Menu || event.kind == EventKind::Close ||
         (event.kind == EventKind::Control &&
          (event.control == state.portPanel || event.control == state.trunkPanel));
}

void ChangeModel(AppState& state) {
  const int selected = GetState(state.deviceChoice);
  if (selected < 0 || selected == state.config.DeviceModel) return;
  if (!ConfirmDiscard(state)) {
    SetState(state.deviceChoice, state.config.DeviceModel);
    return;
  }
  state.config.DeviceModel = selected;
  ApplyDefaults(state.config, state.pages);
  RebuildView(state);
  state.snapshot = TakeSnapshot(state.config);
}

void HandleControlEvent(AppState& state, const Event& event) {
  if (!IsLive(event.control)) return;  // freed by what ran before it
  if (event.control == state.deviceChoice) {
    if (event.type == ControlEventType::Changed) ChangeModel(state);
  } else if (event.control == state.portPanel) {
    const int page = GetState(state.portPanel);
    if (page >= 0 && page != state.pages.SelectedPortPage) {
      state.pages.SelectedPortPage = page;
      BuildTrunkPanel(state);
    }
  } else if (event.control == state.trunkPanel) {
    state.pages.SelectedTrunkPage = GetState(state.trunkPanel);
  } else if (!HandlePortPanelEvent(state, event)) {
    HandleTrunkPanelEvent(state, event);
  }
}

void Dispatch(AppState& state, const Event& event) {
  switch (event.kind) {
    case EventKind::Menu:
      if (event.menuItem == MenuItem::ImportConfiguration && !event.path.empty()) {
        ImportDroppedFile(state, event.path);
      } else if (event.menuItem == MenuItem::OpenRecent) {
        if (!event.path.empty()) OpenRecentFile(state, event.path);
      } else if (event.menuItem == MenuItem::Undo) {
        UndoCommand(state);
      } else if (event.menuItem == MenuItem::Redo) {
        RedoCommand(state);
      } else if (event.menuItem == MenuItem::Handbook) {
        OpenHandbook(state);
      } else if (event.menuItem == MenuItem::PreviewOutput) {
        OpenToolWindow(MainWindowWidget(), Tool::PreviewOutput, state.config);
      } else if (event.menuItem == MenuItem::TestDialing) {
        OpenToolWindow(MainWindowWidget(), Tool::TestDialing, state.config);
      } else if (event.menuItem == MenuItem::RuleBuilder) {
        OpenRuleBuilder(MainWindowWidget(), state.config, state.CurrentTrunk);
      } else if (event.menuItem == MenuItem::ZoomIn || event.menuItem == MenuItem::ZoomOut ||
                 event.menuItem == MenuItem::ActualSize) {
        Zoom(event.menuItem == MenuItem::ZoomIn ? 1 : event.menuItem == MenuItem::ZoomOut ? -1 : 0);
      } else {
        RunMenuCommand(state, event.menuItem);
      }
      break;
    case EventKind::Close:
      if (ConfirmDiscard(state)) state.QuitRequested = true;
      break;
    case EventKind::Control:
      HandleControlEvent(state, event);
      break;
    case EventKind::None:
      break;
  }
}

// After a rebuild freed the control that had the keyboard focus the control
// of the same name gets it back, so the next Tab goes on from there. After a
// deferred event that gave the focus nowhere on purpose it gets it back even
// where the window gave it to another control meanwhile: a dialog that
// closes hands the window's focus to its first control when it has none.
void RestoreFocus(const std::string& name, bool afterDeferred) {
  if (name.empty() || (!afterDeferred && FocusedControl() != 0)) return;
  const Handle control = ControlNamed(name);
  if (control != 0 && FocusedControl() != control) FocusControl(control);
}

// A field's lost-focus check has run after its automatic focus drop: the
// focus goes on to the next control, unless the user gave it elsewhere.
void FocusOnAfterCheck(AppState& state, const Event& event) {
  if (state.FocusOnAfter == 0 || event.kind != EventKind::Control ||
      event.type != ControlEventType::LostFocus || event.control != state.FocusOnAfter) {
    return;
  }
  state.FocusOnAfter = 0;
  if (FocusedControl() == 0) FocusNextAfter(event.control);
}

// The title names the file Save writes and marks the form while it differs
// from what was last saved, by the comparison of the change prompt; the
// Edit menu names the steps Undo and Redo would take.
void ShowFileAndChanges(const AppState& state) {
  SetWindowTitleForFile(state.currentFile, kWindowTitle);
  SetWindowModified(!IsUnchanged(state.config, state.snapshot));
  ShowUndoAndRedo(state);
}

// One turn; false when it found nothing to do without waiting.
bool Turn(AppState& state, bool wait) {
  state.CurrentPort = state.pages.SelectedPortPage;
  state.CurrentTrunk = TrunkIndexOf(state.pages.SelectedTrunkPage < ItemCount(state.trunkPanel)
                                        ? ItemText(state.trunkPanel, state.pages.SelectedTrunkPage)
                                        : std::string());
  Event current;
  Handle focused = 0;  // where the focus was when the current event arrived
  std::string refocus;
  bool deferredRan = false;
  if (state.DeferredEvent.kind == EventKind::None) {
    current = wait ? WaitEvent() : PollEvent();
    if (current.kind == EventKind::None) return false;
    focused = FocusedControl();
    if (IsDeferred(state, current)) {
      state.DeferredEvent = current;
      state.DeferredFocus = NameOf(focused);
      focused = 0;
      ClearFocus();
    }
  }
  if (state.DeferredEvent.kind != EventKind::None) {
    current = PollEvent();
    if (current.kind == EventKind::None) {
      current = state.DeferredEvent;
      state.DeferredEvent = Event{};
      deferredRan = true;
      refocus = std::move(state.DeferredFocus);
      state.DeferredFocus.clear();
    }
  }
  const std::string focusedName = focused != 0 ? NameOf(focused) : std::string();
  const PendingStep step = NameStep(state, current, refocus);
  const unsigned long focusGiven = FocusGivenCount();
  Dispatch(state, current);
  if (focused != 0 && !IsLive(focused)) refocus = focusedName;
  RestoreFocus(refocus, deferredRan && FocusGivenCount() == focusGiven);
  FocusOnAfterCheck(state, current);
  RecordStep(state, step);
  state.stepName.clear();
  ShowFileAndChanges(state);
  RefreshToolWindows(MainWindowWidget(), state.config);
  KeepRecovery(state);
  return true;
}

}  // namespace

void StartUp(AppState& state, const std::vector<std::string>& args) {
  KeepRunningPastFileSizeLimit();
  state.config = Configuration{};
  state.config.DeviceModel = Model::OBi110;
  if (state.currentDirectory.empty()) state.currentDirectory = FromQtPath(QDir::currentPath());
  if (state.programPath.empty())
    state.programPath = FromQtPath(QCoreApplication::applicationFilePath());
  OpenWindow(kWindowTitle, kInnerWidth, kInnerHeight);
  CreateMenus();
  for (const FocusKey& key : kFocusKeys) AddFocusShortcut(key.keys, key.control);
  RecallPlaces(state);
  AcceptDroppedFiles(MenuItem::ImportConfiguration, kConfigExtension);
  ShowWindow();
  ApplyDefaults(state.config, state.pages);
  if (!args.empty()) ImportConfiguration(state, args.front());
  CreateDeviceBox(state);
  BuildPortPanel(state);
  BuildTrunkPanel(state);
  CreateSingleStageControls(state);
  RefreshSingleStageDialing(state);
  state.snapshot = TakeSnapshot(state.config);
  StartRecovery(state);
  StartHistory(state.history, state.config);
  state.stepName.clear();
  ShowFileAndChanges(state);
  state.QuitRequested = false;
  state.DeferredEvent = Event{};
  state.FocusOnAfter = 0;
}

void RunLoopTurn(AppState& state) { Turn(state, true); }

void ProcessPendingEvents(AppState& state) {
  while (!state.QuitRequested && Turn(state, false)) {
  }
}

int RunEventLoop(AppState& state) {
  while (!state.QuitRequested && MainWindowWidget() != nullptr) RunLoopTurn(state);
  return 0;
}

void ShutDown(AppState& state) {
  EndSession(state);
  CloseWindow();
}

bool EndSession(AppState&) {
  EndRecovery();
  return !HoldsClipboard();
}

void RebuildView(AppState& state) {
  BuildPortPanel(state);
  BuildTrunkPanel(state);
  RefreshSingleStageDialing(state);
}

}  // namespace routelark::ui
