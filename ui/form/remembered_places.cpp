// SPDX-License-Identifier: Apache-2.0
#include "ui/form/remembered_places.h"

#include "fileio/file_io.h"
#include "model/config_file.h"
#include "model/recent_files.h"
#include "ui/form/main_window.h"

namespace routelark::ui {
namespace {

constexpr std::string_view kGoneReason = "The file is no longer there; it is taken off the list.";

// Keeps the stored places and the Open Recent submenu in step; each function here that alters the
// remembered places ends its change with this call.
void Store(AppState& state) {
  StoreRememberedPlaces(state.remembered);
  SetFileSubmenuEntries(MenuItem::OpenRecent, state.remembered.recentFiles);
}

}  // namespace

void RecallPlaces(AppState& state) {
  // The loaded list goes to the menu directly, as there is nothing new to store yet.
  state.remembered = LoadRememberedPlaces();
  SetFileSubmenuEntries(MenuItem::OpenRecent, state.remembered.recentFiles);
}

void RememberConfigurationFile(AppState& state, const std::string& path) {
  state.remembered.recentFiles = WithRecentFile(std::move(state.remembered.recentFiles), path);
  state.remembered.folders[int(FileKind::Configuration)] = FolderOf(path);
  Store(state);
}

void RememberFolder(AppState& state, FileKind kind, const std::string& chosen) {
  // Made absolute first, so that the remembered folder does not depend on the current directory of
  // a later run.
  state.remembered.folders[int(kind)] = FolderOf(AbsolutePath(chosen));
  Store(state);
}

std::string ProposedPath(const AppState& state, FileKind kind, std::string_view extension) {
  const std::string& folder = state.remembered.folders[int(kind)];
  // A remembered folder that no longer exists gives way to the current directory, but stays
  // remembered.
  return DefaultFileName(IsFolder(folder) ? folder : state.currentDirectory, state.programPath,
                         extension);
}

bool ForgetGoneFile(AppState& state, const std::string& path) {
  // False means the path exists and nothing was changed; true means the entry was dropped and the
  // user has been told.
  if (PathExists(path)) return false;
  state.remembered.recentFiles = WithoutFile(std::move(state.remembered.recentFiles), path);
  Store(state);
  ShowMessage("Error", kUnableToOpenConfigText, Buttons::Ok,
              path + "\n" + std::string(kGoneReason));
  return true;
}

}  // namespace routelark::ui
