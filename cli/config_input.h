// Reading CONFIG as the window reads its command-line file.
#pragma once

#include <optional>
#include <string>

#include "model/configuration.h"

namespace routelark::cli {

// The configuration the window holds after starting with CONFIG ("-" reads
// standard input, ".cfg" is added when the name has no extension). Prints
// "Unable to open Configuration file" and gives nothing when it cannot be
// read.
std::optional<Configuration> LoadStartConfiguration(const std::string& path);

}  // namespace routelark::cli
