// SPDX-License-Identifier: Apache-2.0
// Reading CONFIG as the window reads its command-line file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "model/configuration.h"

namespace routelark::cli {

// The most a pipe or standard input may give.
inline constexpr std::size_t kPipeLimit = std::size_t(64) << 20;

// The file a CONFIG names: ".cfg" is added when the name has no extension,
// unless only the name as given exists (/dev/stdin, /dev/fd/N).
std::string ConfigFilePath(const std::string& path);

// The configuration the window holds after starting with CONFIG ("-" reads
// standard input, a named pipe is read like it). Prints
// "routelark-gen: NAME: Unable to open Configuration file: REASON" and
// gives nothing when it cannot be read. When the bytes cannot be a
// configuration file (none at all, an XML file), *doubt says so.
std::optional<Configuration> LoadStartConfiguration(const std::string& path, std::string* doubt);

}  // namespace routelark::cli
