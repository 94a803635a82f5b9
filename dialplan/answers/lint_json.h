// SPDX-License-Identifier: Apache-2.0
// The findings of a plan's lint as one JSON answer.
#pragma once

#include <string>
#include <vector>

#include "dialplan/checks/lint.h"

namespace routelark::dialplan {

// {"question":"lint","ok":...,"findings":[{"kind":...,"setting":...,...}]}
std::string LintAnswerJson(const std::vector<LintFinding>& findings);

}  // namespace routelark::dialplan
