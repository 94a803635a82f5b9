#include "cli/generate_command.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "cli/config_input.h"
#include "fileio/file_io.h"
#include "fileio/local_time.h"
#include "generate/run.h"
#include "model/config_file.h"
#include "model/defaults.h"

namespace routelark::cli {
namespace {

bool WriteStandardOutput(const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

// The XML comment's moment: SOURCE_DATE_EPOCH in UTC when set, so that
// outputs are reproducible, else the current local time.
Timestamp Now() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
    return TimestampFromTm(CalendarTime(std::time_t(ReadNumber(epoch)), true));
  return TimestampFromTm(CalendarTime(std::time(nullptr), false));
}

std::string KindOf(const std::string& format) {
  if (format == "xml") return "XML";
  if (format == "text") return "Text";
  return "Configuration";
}

}  // namespace

int RunGenerate(const GenerateRequest& request) {
  Configuration config;
  if (request.defaultsModel) {
    if (const int m = ModelIndexOf(*request.defaultsModel); m < kModelCount)
      config = DefaultConfiguration(m);
  } else {
    std::optional<Configuration> loaded = LoadStartConfiguration(request.configPath);
    if (!loaded) return kFailure;
    config = std::move(*loaded);
  }

  std::string bytes;
  WarningList warnings;
  if (request.format == "cfg") {
    bytes = WriteConfigurationFile(config);
  } else {
    GeneratedOutput output = GenerateOutputBytes(config, KindOf(request.format), Now());
    bytes = std::move(output.bytes);
    warnings = std::move(output.warnings);
  }

  const bool written = request.output == "-" ? WriteStandardOutput(bytes)
                                             : WriteFileAtomically(request.output, bytes);
  if (!written) {
    std::cerr << "Unable to create " << KindOf(request.format) << " file\n";
    return kFailure;
  }
  if (!request.quiet) {
    for (std::string_view line : warnings) std::cerr << "warning: " << line << '\n';
  }
  return request.strict && !warnings.empty() ? kWarnings : kOk;
}

}  // namespace routelark::cli
