// SPDX-License-Identifier: Apache-2.0
// Every stored fuzz input, and every input a fuzzer once found a fault with,
// keeps meeting the invariants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/invariants.h"

namespace routelark::fuzz {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Checks every file of the folder; returns how many there were.
int CheckFolder(const char* folder, std::string (*check)(std::string_view)) {
  const std::filesystem::path root = std::filesystem::path(ROUTELARK_FUZZ_DIR) / folder;
  int files = 0;
  if (!std::filesystem::exists(root)) return 0;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(check(Slurp(entry.path())), "") << entry.path();
  }
  return files;
}

TEST(FuzzCorpus, ConfigFileInputsRoundTrip) {
  EXPECT_GT(CheckFolder("corpus/config_file", CheckConfigFileRoundTrip), 0);
  CheckFolder("regressions", CheckConfigFileRoundTrip);
}

TEST(FuzzCorpus, GenerationInputsGiveSoundOutputs) {
  EXPECT_GT(CheckFolder("corpus/generate", CheckGeneration), 0);
  CheckFolder("regressions", CheckGeneration);
}

TEST(FuzzCorpus, XmlPlanInputsReadOrAreRefused) {
  EXPECT_GT(CheckFolder("corpus/xml_plan", CheckXmlPlan), 0);
  CheckFolder("regressions", CheckXmlPlan);
}

}  // namespace
}  // namespace routelark::fuzz
