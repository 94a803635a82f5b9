// SPDX-License-Identifier: Apache-2.0
// routelark-gen's exit statuses, and which of two is the worse, so that a
// run over many files ends with the status of its worst file.
#pragma once

#include <array>

namespace routelark::cli {

enum ExitCode : int {
  kOk = 0,
  kFailure = 1,         // a file could not be read or written
  kUsage = 2,           // the arguments make no command
  kWarnings = 3,        // --strict and the run had warnings
  kNoTarget = 4,        // a dialed number or call that reaches nothing
  kSyntaxErrors = 5,    // --check found a text that does not read
  kUnreadablePlan = 6,  // --dial, --inbound or --calls needs a text that does not read
  kFindings = 7,        // a plan question's findings
};

// From the least to the most serious: a file that could not be read or
// written outweighs anything said about a file that could.
inline constexpr std::array kSeverityOrder = {kOk,           kWarnings,       kNoTarget, kFindings,
                                              kSyntaxErrors, kUnreadablePlan, kUsage,    kFailure};
static_assert(kSeverityOrder.size() == 8 && kSeverityOrder.front() == kOk &&
              kSeverityOrder.back() == kFailure);

constexpr int SeverityOf(int code) {
  for (std::size_t i = 0; i < kSeverityOrder.size(); ++i) {
    if (kSeverityOrder[i] == code) return int(i);
  }
  return int(kSeverityOrder.size());
}

constexpr int WorseOf(int a, int b) { return SeverityOf(b) > SeverityOf(a) ? b : a; }
static_assert(WorseOf(kSyntaxErrors, kFailure) == kFailure && WorseOf(kOk, kWarnings) == kWarnings);

}  // namespace routelark::cli
