// SPDX-License-Identifier: Apache-2.0
// What routelark-gen does once its options are read: load the start state
// of each CONFIG, produce the chosen output, and write it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace routelark::cli {

struct GenerateRequest {
  std::optional<std::string> defaultsModel;  // --defaults MODEL
  std::vector<std::string> configPaths;      // CONFIG..., "-" = standard input
  std::string format = "xml";                // xml, text or cfg
  std::string output = "-";                  // -o, "-" = standard output
  std::optional<std::string> outputFolder;   // -d: one output per CONFIG, named after it
  int jobs = 1;                              // -j: files worked on at once
  bool quiet = false;
  bool strict = false;
};

// The worst exit status of the files. With an output folder, every CONFIG
// is read, generated and written on its own, so memory stays that of a few
// files however many there are; a file that fails is named on standard
// error and the others go on; a summary line ends the run.
int RunGenerate(const GenerateRequest& request);

// The output's file name in the folder: the CONFIG's name with the
// format's extension (".xml", ".txt", ".cfg") in place of its own.
std::string OutputFileName(const std::string& configPath, const std::string& format);

}  // namespace routelark::cli
