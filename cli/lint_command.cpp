#include "cli/lint_command.h"

#include <iostream>

#include "cli/dialplan_commands.h"
#include "cli/generate_command.h"
#include "cli/plan_input.h"
#include "dialplan/answers/json_writer.h"
#include "dialplan/answers/lint_json.h"
#include "dialplan/checks/lint_generation.h"

namespace routelark::cli {

int RunLint(const std::string& planPath, bool json) {
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  if (file->error) {
    std::cerr << "routelark-gen: " << file->error->Text() << '\n';
    return kUnreadablePlan;
  }
  const std::vector<dialplan::LintFinding> findings = dialplan::LintPlanFile(*file);
  if (json) {
    std::cout << dialplan::JsonArrayLines({dialplan::LintAnswerJson(findings)});
  } else {
    for (const dialplan::LintFinding& finding : findings) std::cout << finding.Text() << '\n';
    if (findings.empty()) std::cout << "Every rule can win, and no number waits needlessly.\n";
  }
  return findings.empty() ? int(kOk) : kLintFindings;
}

}  // namespace routelark::cli
