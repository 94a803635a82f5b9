#include "cli/config_input.h"

#include <cstdio>
#include <iostream>

#include "fileio/file_io.h"
#include "model/config_file.h"
#include "model/start_state.h"

namespace routelark::cli {
namespace {

std::optional<std::string> ReadStandardInput() {
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, n);
  if (std::ferror(stdin)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<Configuration> LoadStartConfiguration(const std::string& path) {
  const std::optional<std::string> bytes =
      path == "-" ? ReadStandardInput()
                  : ReadWholeFile(WithDefaultExtension(path, kConfigExtension));
  if (!bytes) {
    std::cerr << "Unable to open Configuration file\n";
    return std::nullopt;
  }
  return ConfigurationAtStart(*bytes);
}

}  // namespace routelark::cli
