// SPDX-License-Identifier: Apache-2.0
// The reach analysis by copying whole states of dialing, to check the
// analysis against.
#pragma once

#include <cstddef>

#include "dialplan/engine/rule_reach.h"

namespace routelark::dialplan {

ReachAnalysis ReachByCopiedStates(const CompiledMap& map, std::size_t workBound);

}  // namespace routelark::dialplan
