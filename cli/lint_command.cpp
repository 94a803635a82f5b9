// SPDX-License-Identifier: Apache-2.0
#include "cli/lint_command.h"

#include "cli/exit_codes.h"
#include "dialplan/answers/lint_json.h"
#include "dialplan/checks/check_generation.h"
#include "dialplan/checks/lint_generation.h"

namespace routelark::cli {

PlanAnswer AnswerLint(const dialplan::PlanFile& file, bool json) {
  PlanAnswer answer;
  // A map that does not read can be weighed no more than it is dialed: the
  // answer names what to fix, and says nothing of the rest.
  const std::vector<dialplan::PlanError> unread =
      file.error ? std::vector{*file.error} : dialplan::CheckPlanFile(file);
  if (!unread.empty()) {
    answer.code = kUnreadablePlan;
    if (json) {
      answer.objects = {dialplan::LintAnswerJson({}, unread)};
      return answer;
    }
    for (const dialplan::PlanError& error : unread)
      answer.text += "Cannot read " + error.Text() + "\n";
    if (!file.error)
      answer.text += "The rules are weighed once every digit map and call route reads.\n";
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
