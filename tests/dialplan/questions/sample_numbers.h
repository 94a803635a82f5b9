// SPDX-License-Identifier: Apache-2.0
// Random numbers that a compiled rule accepts, keyed on a phone's keypad,
// for the property tests.
#pragma once

#include <optional>
#include <random>
#include <string>

#include "dialplan/engine/program.h"

namespace routelark::dialplan {

// A random walk through the rule: at each choice one live way is taken, at
// each key a keypad key (0-9, *) of the allowed ones. Gives nothing when
// the walk meets a key no keypad has or grows longer than `maxKeys`.
std::optional<std::string> SampleNumber(const Program& program, std::mt19937& random,
                                        std::size_t maxKeys = 24);

}  // namespace routelark::dialplan
