#include "cli/config_input.h"

#include <cstdio>
#include <iostream>

#include "fileio/file_io.h"
#include "model/config_file.h"
#include "model/start_state.h"

namespace routelark::cli {
namespace {

// Standard input, read as a file would be: refused once it passes the
// size limit.
std::optional<std::string> ReadStandardInput(std::string& reason) {
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (bytes.size() + n > kLargestFileRead) {
      reason = FileTooLargeReason();
      return std::nullopt;
    }
    bytes.append(buffer, n);
  }
  if (std::ferror(stdin)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<Configuration> LoadStartConfiguration(const std::string& path) {
  std::string reason;
  const std::optional<std::string> bytes =
      path == "-" ? ReadStandardInput(reason)
                  : ReadWholeFile(WithDefaultExtension(path, kConfigExtension), &reason);
  if (!bytes) {
    std::cerr << "Unable to open Configuration file" << (reason.empty() ? "" : ": ") << reason
              << "\n";
    return std::nullopt;
  }
  return ConfigurationAtStart(*bytes);
}

}  // namespace routelark::cli
