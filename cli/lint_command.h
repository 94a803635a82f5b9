// SPDX-License-Identifier: Apache-2.0
// routelark-gen --lint: the rules of a plan that never win, barring rules
// that let calls through, numbers that wait for a timer, and user rules no
// phone port reaches.
#pragma once

#include "cli/dialplan_commands.h"

namespace routelark::cli {

// Status kFindings when there is a finding, kUnreadablePlan for an XML file
// or a digit map or call route that does not read (nothing is weighed then).
PlanAnswer AnswerLint(const dialplan::PlanFile& file, bool json);

}  // namespace routelark::cli
