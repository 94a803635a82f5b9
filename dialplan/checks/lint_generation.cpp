// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/lint_generation.h"

#include "dialplan/plans/from_generation.h"
#include "generate/run.h"
#include "generate/typed_spans.h"

namespace routelark::dialplan {

// Findings of the dial plan come first, then at most one per trunk, in trunk order. `ws` must come
// from a run over this same `config`, as both are read by the same trunk index.
std::vector<LintFinding> LintGeneration(const Configuration& config,
                                        const GenerationWorkspace& ws) {
  std::vector<LintFinding> findings = LintDialPlan(DialPlanFromGeneration(config, ws));
  for (int t = 0; t < kTrunkCount; ++t) {
    if (!ModelHasTrunk(config.DeviceModel, t) || ws.TrunkPlans[t].Used == 1) continue;
    if (!IsSet(config.trunkFlag(t, TrunkFlag::UserRulesEnable)) ||
        config.trunkString(t, TrunkString::UserRules).empty()) {
      continue;
    }
    // `dialer`, `example` and `winner` keep their defaults: no port or dialed number is involved.
    LintFinding finding;
    finding.kind = FindingKind::TrunkNotReached;
    finding.rule = {SettingName(TrunkSetting(t, TrunkString::UserRules)),
                    config.trunkString(t, TrunkString::UserRules)};
    findings.push_back(std::move(finding));
  }
  return findings;
}

std::vector<LintFinding> LintPlanFile(const PlanFile& file) {
  if (file.error) return {};
  // `file.plan` is not read here; the trunk findings need the workspace that only a generation run
  // gives.
  if (file.config) return LintGeneration(*file.config, RunGeneration(*file.config));
  return LintDialPlan(file.plan);
}

}  // namespace routelark::dialplan
