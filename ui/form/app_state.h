// SPDX-License-Identifier: Apache-2.0
// The program-wide state of the window: the one Configuration, its snapshot,
// the page selections and the handles of every control of the form.
#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <string>

#include "fileio/settings_store.h"
#include "model/catalogue.h"
#include "model/configuration.h"
#include "model/edit_history.h"
#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

inline constexpr int kPortSlotCount = 43;
inline constexpr int kTrunkSlotCount = 23;

struct SingleStageControls {
  Handle check = 0;        // "Single Stage Dialing"
  Handle trunkLabel = 0;   // "Trunk:"
  Handle trunkChoice = 0;  // created by BuildSingleStageTrunkChoice
  Handle fromLabel = 0;
  Handle fromField = 0;
  Handle toLabel = 0;
  Handle toField = 0;
};

struct AppState {
  Configuration config;
  ConfigurationSnapshot snapshot;
  PageSelections pages;

  // Recomputed at the top of every loop turn.
  int CurrentPort = 0;
  int CurrentTrunk = kNoTrunk;

  // The event loop's own state.
  Event DeferredEvent;        // kind None when nothing is stored
  std::string DeferredFocus;  // the name of the control that had the focus when it was stored
  // A field whose focus was taken away so that its check runs at once: once
  // that check has run, the focus goes on to the next control after it.
  Handle FocusOnAfter = 0;
  bool QuitRequested = false;

  // Undo and redo of the form, and the name a command gives the step it
  // made when its menu item alone does not say it ("Import home.cfg");
  // cleared after every turn.
  EditHistory history;
  std::string stepName;

  // The configuration file Save writes: the one last imported or saved
  // (absolute); "" while there is none.
  std::string currentFile;
  // The recent files and the folders of the file dialogs, kept between runs.
  RememberedPlaces remembered;

  // Controls of the form.
  Handle deviceLabel = 0;
  Handle deviceChoice = 0;
  Handle portContainer = 0;
  Handle portPanel = 0;
  std::array<std::array<Handle, kPortSlotCount>, kPortCount> PortControls{};
  Handle trunkContainer = 0;
  Handle trunkPanel = 0;
  std::array<std::array<Handle, kTrunkSlotCount>, kTrunkCount> TrunkControls{};
  SingleStageControls singleStage;

  // Where file dialogs propose names: the current directory and the running
  // program's full path.
  std::string currentDirectory;
  std::string programPath;
  // The moment stamped into XML output; tests fix it.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  bool clockIsUtc = false;  // false: the stamp shows local time
};

}  // namespace routelark::ui
