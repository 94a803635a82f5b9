// SPDX-License-Identifier: Apache-2.0
// A used trunk's digit map and, for SP1..SP4, its service-provider profile.
#pragma once

#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

void BuildTrunkDigitMap(const Configuration& config, GenerationWorkspace& ws, int trunk);

}  // namespace routelark
