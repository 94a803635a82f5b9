// SPDX-License-Identifier: Apache-2.0
#include "ui/form/handbook.h"

#include "fileio/file_io.h"
#include "fileio/settings_store.h"
#include "ui/toolkit/toolkit.h"

namespace routelark::ui {
namespace {

constexpr std::string_view kNoHandbookText = "       Unable to open the Routelark Handbook";
// Listed in order of preference: HandbookPath takes the first that exists, and OpenHandbook names
// entry 0 in its error message, so reordering changes both.
constexpr const char* kPlaces[] = {"/../share/routelark/handbook/index.html",
                                   "/handbook/index.html"};

}  // namespace

std::string HandbookPath(const std::string& programPath) {
  // The path is made absolute before its folder is taken, so /opt/bin/routelark gives /opt/bin and
  // the first place tried is /opt/bin/../share/routelark/handbook/index.html.
  const std::string folder = FolderOf(AbsolutePath(programPath));
  for (const char* place : kPlaces) {
    const std::string path = AbsolutePath(folder + place);
    if (PathExists(path)) return path;
  }
  return {};
}

void OpenHandbook(const AppState& state) {
  // Only the program's own location names the page.
  const std::string path = HandbookPath(state.programPath);
  if (path.empty()) {
    // Neither place exists here, so the message shows the installed one, even for a program run
    // from its build tree.
    ShowMessage("Error", kNoHandbookText, Buttons::Ok,
                AbsolutePath(FolderOf(AbsolutePath(state.programPath)) + kPlaces[0]) +
                    "\nThe handbook is not installed.");
    return;
  }
  if (!OpenInBrowser(path))
    ShowMessage("Error", kNoHandbookText, Buttons::Ok, path + "\nNo browser could show it.");
}

}  // namespace routelark::ui
