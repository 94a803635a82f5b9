// SPDX-License-Identifier: Apache-2.0
// Faults named by the setting to fix. A fault found in a text of the plan
// is moved through the plan's setting spans to the setting and the byte of
// its value; the pieces that settings contribute are also read on their
// own, so that each fault in them is found at the byte the user typed,
// not only the first fault of the whole text.
#pragma once

#include <vector>

#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {

// Every fault of every piece, each rule of a piece read on its own where
// the parentheses allow; in span order, without repeats.
std::vector<PlanError> CheckSettingPieces(const DialPlan& plan);

// The fault as the user fixes it: in a text that holds a piece with a
// fault, that piece's first fault (the text cannot read because of it);
// else, where a setting decides the stretch it is in, the setting at the
// byte of its value; else unchanged.
PlanError PlaceError(const DialPlan& plan, const PlanError& error);

}  // namespace routelark::dialplan
