// SPDX-License-Identifier: Apache-2.0
// The options that the window program answers on the terminal, before any
// window or display is needed: --help and --version.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace routelark::app {

// When the first argument asks for help or the version, writes the answer
// and returns the exit code; otherwise nothing, and the program starts its
// window with the first argument as a configuration file.
std::optional<int> AnswerOnTerminal(std::string_view firstArgument, std::ostream& out);

}  // namespace routelark::app
