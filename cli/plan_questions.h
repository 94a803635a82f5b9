// SPDX-License-Identifier: Apache-2.0
// The questions asked of whole plans (--check, --lint, --calls), each one row of a
// table: its option, its help and the answer over one plan. A run answers
// every PLAN one after the other, each under its file name, or as one JSON
// array; a plan that cannot be read is named on standard error and the run
// goes on, ending with the worst status of its plans.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cli/dialplan_commands.h"
#include "cli/lint_command.h"

namespace routelark::cli {

struct PlanQuestion {
  std::string_view option;  // without "--"
  std::string_view help;
  PlanAnswer (*answer)(const dialplan::PlanFile& file, bool json);
};

inline constexpr std::array kPlanQuestions = {
    PlanQuestion{"check",
                 "Read every generated digit map and call route of each PLAN and report each "
                 "syntax error with the setting it comes from. Exit status 5 when there is any.",
                 AnswerCheck},
    PlanQuestion{"lint",
                 "Report the rules of every phone port's digit map in each PLAN that no number "
                 "ever selects, barring rules that let some of their numbers through, numbers a "
                 "rule matches exactly that still wait for a timer, user rules on a trunk no "
                 "phone port offers, and call route rules no dialed number reaches; each with an "
                 "example number. Exit status 7 when there is any, 6 when a map or route does "
                 "not read (nothing is weighed then).",
                 AnswerLint},
    PlanQuestion{"calls",
                 "Show the routing table of each PLAN: every kind of call on every phone port. "
                 "Exit status 6 when a port's map or route does not read.",
                 AnswerCalls},
};
static_assert(!kPlanQuestions.empty());

int RunPlanQuestion(const PlanQuestion& question, const std::vector<std::string>& planPaths,
                    bool json);

}  // namespace routelark::cli
