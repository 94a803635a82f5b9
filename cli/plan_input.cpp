// SPDX-License-Identifier: Apache-2.0
#include "cli/plan_input.h"

#include "cli/config_input.h"
#include "cli/messages.h"
#include "fileio/file_io.h"
#include "model/shortened_text.h"

namespace routelark::cli {

// An XML file that reads but lacks something still yields a plan; only an unreadable file, of
// either kind, returns nothing.
std::optional<dialplan::PlanFile> LoadPlanInput(const std::string& path) {
  const std::string name = InputName(path);
  // The path alone picks the reader, before any content is looked at.
  if (!dialplan::IsXmlPlanName(path)) {
    std::string doubt;
    std::optional<Configuration> config = LoadStartConfiguration(path, &doubt);
    if (!config) return std::nullopt;
    // A doubt does not stop the command: it is printed as a warning and the configuration is still
    // turned into a plan.
    if (!doubt.empty()) ReportFile(name, "warning", doubt);
    return dialplan::PlanFileFromConfiguration(*config);
  }
  std::string reason;
  const std::optional<std::string> bytes = ReadCommandLineInput(path, kPipeLimit, &reason);
  if (!bytes) {
    ReportFile(name, "Unable to open XML file", reason);
    return std::nullopt;
  }
  dialplan::PlanFile file = dialplan::ReadPlanFile(path, *bytes);
  if (file.error) {
    // Only the reason is shortened, so the byte position behind it stays whole.
    ReportFile(name, "Unable to read XML file",
               Shortened(file.error->error.reason) + " at byte " +
                   std::to_string(file.error->error.position));
    return std::nullopt;
  }
  for (const std::string& missing : file.missing) ReportFile(name, "The file lacks " + missing);
  return file;
}

}  // namespace routelark::cli
