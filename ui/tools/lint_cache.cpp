// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/lint_cache.h"

#include <optional>

#include "dialplan/checks/lint_generation.h"
#include "generate/run.h"

namespace routelark::ui {

const std::vector<dialplan::LintFinding>& CachedLint(const Configuration& config) {
  // One configuration remembered: the windows ask about the form's.
  static std::optional<Configuration> weighed;
  static std::vector<dialplan::LintFinding> findings;
  if (!weighed || *weighed != config) {
    findings = dialplan::LintGeneration(config, RunGeneration(config));
    weighed = config;
  }
  return findings;
}

}  // namespace routelark::ui
