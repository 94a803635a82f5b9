// SPDX-License-Identifier: Apache-2.0
// The window's commands and the dialogs around them: the configuration
// file's save, export and import, the unsaved-change prompt, the output
// runs, and the menu items.
#pragma once

#include <string>
#include <string_view>

#include "ui/form/app_state.h"

namespace routelark::ui {

// Asks for a file name and writes the configuration file; true only when the
// file was written whole.
bool ExportConfiguration(AppState& state);
// Writes the configuration file that Save writes (the one last imported or
// saved) without a dialog or question; with none yet, as Export
// Configuration. True only when the file was written whole.
bool SaveConfiguration(AppState& state);
// Reads the file at the path (".cfg" added when it has no extension) into the
// configuration, or shows the open error. Touches no control.
void ImportConfiguration(AppState& state, std::string_view path);
// True when the caller may replace the settings or end the program: nothing
// changed, or the user exported them or chose not to.
bool ConfirmDiscard(AppState& state);
// Writes the XML parameter list (kind "XML") or the text listing (any other
// kind) to the path, asking before it replaces a file.
void GenerateOutput(AppState& state, const std::string& path, std::string_view kind);

// Runs the command of a menu item number (see MenuItem).
void RunMenuCommand(AppState& state, int item);
// Import Configuration of a file dropped on the window: the change prompt,
// then the import and the rebuilt view, as the menu item without its dialog.
void ImportDroppedFile(AppState& state, const std::string& path);
// A file of Open Recent: as a dropped file, unless it is gone.
void OpenRecentFile(AppState& state, const std::string& path);

}  // namespace routelark::ui
