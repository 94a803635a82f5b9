// SPDX-License-Identifier: Apache-2.0
// Single stage dialing: callers on one trunk (or OBiTALK) whose numbers are
// in the From list pass straight through to any trunk chosen by an access
// code, and the To list gives numbered destinations.
#pragma once

#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

// For the trunk that single stage dialing works on: the "tsc" and "p2p"
// user digit maps and the trunk's route pieces.
void AddSingleStageTrunkRules(const Configuration& config, GenerationWorkspace& ws, int trunk);

// For OBiTALK: the "toc" user digit map, the speed dials and the OBiTALK
// inbound call route.
void AddSingleStageP2PRules(const Configuration& config, GenerationWorkspace& ws);

}  // namespace routelark
