// SPDX-License-Identifier: Apache-2.0
// Call redirection: classes of dialed numbers that a phone port sends over
// another trunk than its primary line.
#pragma once

#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

// Appends one route rule, or one warning, per requested redirect of the
// port, to its outbound route and, for PH1, to the auto attendant's route.
void AddRedirectRules(const Configuration& config, GenerationWorkspace& ws, int port);

}  // namespace routelark
