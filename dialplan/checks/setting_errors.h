// SPDX-License-Identifier: Apache-2.0
// Faults named by the setting to fix. A fault found in a text of the plan
// is moved through the plan's setting spans to the setting and the byte of
// its value; the pieces that settings contribute are also read on their
// own, so that each fault in them is found at the byte the user typed,
// not only the first fault of the whole text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {

// A fault of a piece, placed on its setting, and the object whose text
// holds the piece.
struct PieceFault {
  std::string_view object;  // one of the plan's span names
  PlanError error;
};

// Every fault of every piece (of `object`'s text alone when given), each
// rule of a piece read on its own where the parentheses allow; in span
// order. Pieces that repeat a text are read once.
std::vector<PieceFault> ReadSettingPieces(const DialPlan& plan,
                                          const std::string* object = nullptr);

// The faults without repeats.
std::vector<PlanError> CheckSettingPieces(const std::vector<PieceFault>& pieces);

// The fault as the user fixes it: in a text that holds a piece with a
// fault, that piece's first fault (the text cannot read because of it);
// else, where a setting decides the stretch it is in, the setting at the
// byte of its value; else unchanged. `pieces` as read for the whole plan,
// or for the fault's object at least.
PlanError PlaceError(const DialPlan& plan, const std::vector<PieceFault>& pieces,
                     const PlanError& error);
PlanError PlaceError(const DialPlan& plan, const PlanError& error);

}  // namespace routelark::dialplan
