// SPDX-License-Identifier: Apache-2.0
// The rule findings of the last configuration weighed, kept so that the
// windows that show them (Preview Output, the Rule Builder) weigh each
// configuration once between them.
#pragma once

#include <vector>

#include "dialplan/checks/lint.h"
#include "model/configuration.h"

namespace routelark::ui {

const std::vector<dialplan::LintFinding>& CachedLint(const Configuration& config);

}  // namespace routelark::ui
