// SPDX-License-Identifier: Apache-2.0
#include "cli/config_input.h"

#include <string_view>

#include "cli/messages.h"
#include "fileio/file_io.h"
#include "model/catalogue.h"
#include "model/config_file.h"
#include "model/start_state.h"

namespace routelark::cli {
namespace {

// Why bytes that begin this way are no configuration file, which starts
// with the name of its model; empty when they may be one.
std::string DoubtAbout(std::string_view bytes) {
  if (bytes.empty()) return "the file is empty: an OBi110 plan with its defaults";
  // The line ends at the first \r or \n, so "OBi110\r\n" compares as "OBi110"; with neither,
  // find_first_of gives npos and substr takes all the bytes. The match is exact, so a trailing
  // blank makes the line name no model.
  const std::string_view first = bytes.substr(0, bytes.find_first_of("\r\n"));
  for (std::string_view model : DeviceNames) {
    if (first == model) return {};
  }
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && bytes[start] == '<')
    return "an XML file, not a configuration file: an OBi110 plan with its defaults";
  return "the first line names no model (OBi100 ... OBi302): read over the OBi110 defaults";
}

}  // namespace

std::string ConfigFilePath(const std::string& path) {
  const std::string withExtension = WithDefaultExtension(path, kConfigExtension);
  // The name as given wins only when the longer one is absent. When neither exists the longer one
  // is returned, so a failure to open is reported under that name.
  if (withExtension != path && !PathExists(withExtension) && PathExists(path)) return path;
  return withExtension;
}

std::optional<Configuration> LoadStartConfiguration(const std::string& path, std::string* doubt) {
  // "-" stands for standard input and must not be given an extension.
  const std::string file = path == "-" ? path : ConfigFilePath(path);
  std::string reason;
  const std::optional<std::string> bytes = ReadCommandLineInput(file, kPipeLimit, &reason);
  if (!bytes) {
    ReportFile(InputName(file), "Unable to open Configuration file", reason);
    return std::nullopt;
  }
  *doubt = DoubtAbout(*bytes);
  // A doubt does not stop the run: the caller gets the configuration and the doubt together and
  // decides how to report it.
  return ConfigurationAtStart(*bytes);
}

}  // namespace routelark::cli
