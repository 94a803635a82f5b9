// What routelark-gen does once its options are read: load the start state,
// produce the chosen output, and write it.
#pragma once

#include <optional>
#include <string>

namespace routelark::cli {

enum ExitCode : int { kOk = 0, kFailure = 1, kUsage = 2, kWarnings = 3 };

struct GenerateRequest {
  std::optional<std::string> defaultsModel;  // --defaults MODEL
  std::string configPath;                    // CONFIG, "-" = standard input
  std::string format = "xml";                // xml, text or cfg
  std::string output = "-";                  // -o, "-" = standard output
  bool quiet = false;
  bool strict = false;
};

int RunGenerate(const GenerateRequest& request);

}  // namespace routelark::cli
