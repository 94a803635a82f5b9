// SPDX-License-Identifier: Apache-2.0
// The findings of a plan's lint as one JSON answer.
#pragma once

#include <string>
#include <vector>

#include "dialplan/checks/lint.h"

namespace routelark::dialplan {

// {"question":"lint","ok":...,"findings":[{"kind":...,"setting":...,...}]};
// a plan that was not weighed because some of it does not read also has
// the member "errors", as the check writes them, and is not ok.
std::string LintAnswerJson(const std::vector<LintFinding>& findings,
                           const std::vector<PlanError>& unread = {});

}  // namespace routelark::dialplan
