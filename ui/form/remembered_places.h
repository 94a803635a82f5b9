// SPDX-License-Identifier: Apache-2.0
// The recent files of File > Open Recent and the folder each file dialog
// opens in, remembered between runs.
#pragma once

#include <string>
#include <string_view>

#include "ui/form/app_state.h"

namespace routelark::ui {

// Reads what the last runs remembered and fills Open Recent.
void RecallPlaces(AppState& state);
// A configuration file opened or saved: the head of the recent files, and
// its folder the one for configuration files.
void RememberConfigurationFile(AppState& state, const std::string& path);
// The folder of a file chosen in a dialog of the kind.
void RememberFolder(AppState& state, FileKind kind, const std::string& chosen);
// What a file dialog of the kind proposes: the program's file name with the
// extension, in the folder last used for the kind while it exists, else in
// the current directory.
std::string ProposedPath(const AppState& state, FileKind kind, std::string_view extension);
// True when the recent file is no longer there: then it leaves the list and
// a message says so.
bool ForgetGoneFile(AppState& state, const std::string& path);

}  // namespace routelark::ui
