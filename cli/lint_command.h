// routelark-gen --lint: the rules of a plan that never win, barring rules
// that let calls through, numbers that wait for a timer, and user rules no
// phone port reaches.
#pragma once

#include <string>

namespace routelark::cli {

// Exit status of --lint when there is a finding.
inline constexpr int kLintFindings = 7;

int RunLint(const std::string& planPath, bool json);

}  // namespace routelark::cli
