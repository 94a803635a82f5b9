// SPDX-License-Identifier: Apache-2.0
// The configuration file: a keyed, line-per-item text file with CR LF line
// ends, and the texts of the dialogs and messages around it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/configuration.h"

namespace routelark {

inline constexpr std::string_view kConfigExtension = ".cfg";
inline constexpr std::string_view kConfigPattern =
    "Configuration (*.cfg)|*.cfg|All files (*.*)|*.*";
inline constexpr std::string_view kExportConfigurationTitle = "Export Configuration";
inline constexpr std::string_view kImportConfigurationTitle = "Import Configuration";
inline constexpr std::string_view kConfigExistsText =
    "        Configuration file already exists\n\n                    Ok to overwrite?";
inline constexpr std::string_view kUnableToCreateConfigText =
    "       Unable to create Configuration file";
inline constexpr std::string_view kUnableToOpenConfigText =
    "       Unable to open Configuration file";
inline constexpr std::string_view kConfigChangedText =
    "                             Configuration Changed\n\n"
    "                               Export Configuration?";

// Texts become numbers by one rule: leading blanks and tabs, an optional
// sign, then "$" hex digits, "%" binary digits or decimal digits. No digits
// gives 0; an overflow wraps modulo 2^64.
std::int64_t ReadNumber(std::string_view text);

// The 393 lines of the file, each ended by CR LF.
std::string WriteConfigurationFile(const Configuration& config);

// Reads a file's bytes into config. Keys that the file does not list keep
// their values; the device model changes only to one of the six names.
void ReadConfigurationFile(std::string_view bytes, Configuration& config);

// True when the name has a full stop after its last slash or backslash with
// something after the last full stop.
bool HasExtension(std::string_view path);
// The path, with the extension appended when it has none.
std::string WithDefaultExtension(std::string_view path, std::string_view extension);

// The proposal of every file dialog: the current directory (a separator is
// added when missing), then the program's file name with each ".exe"
// replaced by the extension.
std::string DefaultFileName(std::string_view currentDirectory, std::string_view programPath,
                            std::string_view extension);

}  // namespace routelark
