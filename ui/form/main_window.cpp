// The main window: start-up, the event loop with its deferred commands and
// page switches, the Device box and the model change, and shutdown.
#include "ui/form/main_window.h"

#include <QCoreApplication>
#include <QDir>

#include "fileio/file_io.h"
#include "model/defaults.h"
#include "ui/form/commands.h"
#include "ui/form/port_panel.h"
#include "ui/tools/tool_windows.h"
#include "ui/form/single_stage_row.h"
#include "ui/form/trunk_panel.h"

namespace routelark::ui {
namespace {

constexpr std::string_view kWindowTitle = "Routelark";
constexpr int kInnerWidth = 500;
constexpr int kInnerHeight = 725;

struct MenuLine {
  std::string_view title;  // a new menu when not empty
  int item;                // -1: a separator
  std::string_view text;
  std::string_view shortcut = {};
};
constexpr MenuLine kMenuLines[] = {
    {"File", MenuItem::OutputXmlFile, "Output XML File"},
    {{}, -1, {}},
    {{}, MenuItem::OutputTextFile, "Output Text File"},
    {{}, -1, {}},
    {{}, MenuItem::ExportConfiguration, "Export Configuration"},
    {{}, MenuItem::ImportConfiguration, "Import Configuration"},
    {{}, -1, {}},
    {{}, MenuItem::Exit, "Exit"},
    {"Edit", MenuItem::Defaults, "Defaults"},
    {"Tools", MenuItem::PreviewOutput, "Preview Output", "Ctrl+Shift+P"},
    {{}, MenuItem::TestDialing, "Test Dialing", "Ctrl+T"},
    {"Help", MenuItem::About, "About"},
};

void CreateMenus() {
  for (const MenuLine& line : kMenuLines) {
    if (!line.title.empty()) AddMenuTitle(line.title);
    if (line.item < 0) {
      AddMenuSeparator();
    } else {
      AddMenuItem(line.item, line.text, line.shortcut);
    }
  }
}

void CreateDeviceBox(AppState& state) {
  state.deviceLabel = CreateLabel(175, 15, 40, 22, "Device:");
  state.deviceChoice = CreateComboBox(217, 11, 60, 22);
  SetName(state.deviceChoice, "deviceChoice");
  for (std::string_view name : DeviceNames) AppendItem(state.deviceChoice, name);
  SetState(state.deviceChoice, state.config.DeviceModel);
}

// A command, a page switch or closing the window waits until every event
// already queued (above all a field's lost focus) has been handled, so the
// change prompt and any export see the checked field.
bool IsDeferred(const AppState& state, const Event& event) {
  return event.kind == EventKind::Menu || event.kind == EventKind::Close ||
         (event.kind == EventKind::Control && (event.control == state.portPanel || event.control == state.trunkPanel));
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
      if (event.menuItem == MenuItem::PreviewOutput) {
        OpenToolWindow(MainWindowWidget(), Tool::PreviewOutput, state.config);
      } else if (event.menuItem == MenuItem::TestDialing) {
        OpenToolWindow(MainWindowWidget(), Tool::TestDialing, state.config);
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

// One turn; false when it found nothing to do without waiting.
bool Turn(AppState& state, bool wait) {
  state.CurrentPort = state.pages.SelectedPortPage;
  state.CurrentTrunk = TrunkIndexOf(
      state.pages.SelectedTrunkPage < ItemCount(state.trunkPanel)
          ? ItemText(state.trunkPanel, state.pages.SelectedTrunkPage)
          : std::string());
  Event current;
  if (state.DeferredEvent.kind == EventKind::None) {
    current = wait ? WaitEvent() : PollEvent();
    if (current.kind == EventKind::None) return false;
    if (IsDeferred(state, current)) {
      state.DeferredEvent = current;
      ClearFocus();
    }
  }
  if (state.DeferredEvent.kind != EventKind::None) {
    current = PollEvent();
    if (current.kind == EventKind::None) {
      current = state.DeferredEvent;
      state.DeferredEvent = Event{};
    }
  }
  Dispatch(state, current);
  RefreshToolWindows(MainWindowWidget(), state.config);
  return true;
}

}  // namespace

void StartUp(AppState& state, const std::vector<std::string>& args) {
  KeepRunningPastFileSizeLimit();
  state.config = Configuration{};
  state.config.DeviceModel = Model::OBi110;
  if (state.currentDirectory.empty()) state.currentDirectory = FromQtPath(QDir::currentPath());
  if (state.programPath.empty()) state.programPath = FromQtPath(QCoreApplication::applicationFilePath());
  OpenWindow(kWindowTitle, kInnerWidth, kInnerHeight);
  CreateMenus();
  ShowWindow();
  ApplyDefaults(state.config, state.pages);
  if (!args.empty()) ImportConfiguration(state, args.front());
  CreateDeviceBox(state);
  BuildPortPanel(state);
  BuildTrunkPanel(state);
  CreateSingleStageControls(state);
  RefreshSingleStageDialing(state);
  state.snapshot = TakeSnapshot(state.config);
  state.QuitRequested = false;
  state.DeferredEvent = Event{};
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

void ShutDown(AppState&) { CloseWindow(); }

void RebuildView(AppState& state) {
  BuildPortPanel(state);
  BuildTrunkPanel(state);
  RefreshSingleStageDialing(state);
}

}  // namespace routelark::ui
