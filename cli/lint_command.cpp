// SPDX-License-Identifier: Apache-2.0
#include "cli/lint_command.h"

#include "cli/exit_codes.h"
#include "dialplan/answers/lint_json.h"
#include "dialplan/checks/lint_generation.h"

namespace routelark::cli {

PlanAnswer AnswerLint(const dialplan::PlanFile& file, bool json) {
  PlanAnswer answer;
  if (file.error) {
    answer.code = kUnreadablePlan;
    answer.text = "Cannot read " + file.error->Text() + "\n";
    if (json) answer.objects = {dialplan::LintAnswerJson({})};
    return answer;
  }
  const std::vector<dialplan::LintFinding> findings = dialplan::LintPlanFile(file);
  answer.code = findings.empty() ? kOk : kFindings;
  if (json) {
    answer.objects = {dialplan::LintAnswerJson(findings)};
    return answer;
  }
  for (const dialplan::LintFinding& finding : findings) (answer.text += finding.Text()) += '\n';
  if (findings.empty())
    answer.text +=
        "Every rule can win, every call route rule is reached, and no number waits needlessly.\n";
  return answer;
}

}  // namespace routelark::cli
