// SPDX-License-Identifier: Apache-2.0
// The two groups of a trunk's inbound call route that come from its own
// settings: trusted callers first, the fork group last.
#pragma once

#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

// Calls from the trusted numbers go to the auto attendant.
void AddTrustedCallersRoute(const Configuration& config, GenerationWorkspace& ws, int trunk);

// Closes the route with "{targets}", at most four targets.
void AddForkGroup(const Configuration& config, GenerationWorkspace& ws, int trunk);

}  // namespace routelark
