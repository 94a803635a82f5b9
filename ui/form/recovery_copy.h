// SPDX-License-Identifier: Apache-2.0
// The recovery copy of an unsaved form, as bytes: which configuration file
// the form belongs to, when the copy was written, and the form itself as a
// configuration file would hold it. Also where the copies live and what the
// window asks at start. No Qt, no files: bytes and texts in and out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace routelark::ui {

struct RecoveryCopy {
  std::string configFile;      // the file last imported or exported; "" for none
  std::int64_t writtenAt = 0;  // seconds since 1970
  std::string configuration;   // the bytes of a configuration file
};

// What a copy's file holds: a first line that marks it, "File:" and
// "Written:" lines, an empty line, then the configuration.
std::string RecoveryBytes(const RecoveryCopy& copy);
// The copy, or nothing when the bytes are no recovery copy.
std::optional<RecoveryCopy> ReadRecoveryCopy(std::string_view bytes);

// The folder of the copies: "$XDG_STATE_HOME/routelark" when that is an
// absolute path, else "$HOME/.local/state/routelark"; "" when neither is.
std::string RecoveryFolder(std::string_view stateHome, std::string_view home);

// The question the window asks at start, above the copy's configuration
// file as its detail; `when` is the moment the copy was written, as the
// user reads it.
std::string RecoveryQuestion(const RecoveryCopy& copy, std::string_view when);

}  // namespace routelark::ui
