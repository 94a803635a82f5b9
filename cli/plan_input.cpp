#include "cli/plan_input.h"

#include <iostream>

#include "cli/config_input.h"
#include "fileio/file_io.h"
#include "model/shortened_text.h"

namespace routelark::cli {

std::optional<dialplan::PlanFile> LoadPlanInput(const std::string& path) {
  if (!dialplan::IsXmlPlanName(path)) {
    std::optional<Configuration> config = LoadStartConfiguration(path);
    if (!config) return std::nullopt;
    return dialplan::PlanFileFromConfiguration(*config);
  }
  std::string reason;
  const std::optional<std::string> bytes = ReadWholeFile(path, &reason);
  if (!bytes) {
    std::cerr << "Unable to open XML file: " << reason << "\n";
    return std::nullopt;
  }
  dialplan::PlanFile file = dialplan::ReadPlanFile(path, *bytes);
  if (file.error) {
    std::cerr << "Unable to read XML file: " << Shortened(file.error->error.reason) << " at byte "
              << file.error->error.position << "\n";
    return std::nullopt;
  }
  for (const std::string& missing : file.missing) std::cerr << "The file lacks " << missing << "\n";
  return file;
}

}  // namespace routelark::cli
