// SPDX-License-Identifier: Apache-2.0
// The files of the large-file runs: a configuration with one value of 20 MB
// and 50 MB of junk, written afresh into a folder of their own.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/window_bench.h"
#include "model/config_file.h"
#include "model/defaults.h"

namespace routelark::bench {
namespace {

constexpr std::size_t kValueBytes = 20'000'000;
constexpr std::size_t kJunkBytes = 50'000'000;

std::string LongValueFile() {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = std::string(kValueBytes, '1');
  return WriteConfigurationFile(config);
}

// Any byte at all, line ends and NULs included, the same on every run.
std::string Junk() {
  std::string bytes(kJunkBytes, '\0');
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = char(state >> 56);
  }
  return bytes;
}

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

LargeFiles::LargeFiles() {
  char pattern[] = "/tmp/routelark-window-bench-files-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  dir_ = pattern;
  const std::pair<const char*, std::string> made[] = {{"a 20 MB value", LongValueFile()},
                                                      {"50 MB of junk", Junk()}};
  for (const auto& [what, bytes] : made) {
    const std::string path = dir_ + "/" + std::to_string(files_.size()) + ".cfg";
    if (!Write(path, bytes)) {
      files_.clear();
      return;
    }
    files_.push_back({what, path, long(bytes.size())});
  }
}

LargeFiles::~LargeFiles() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

}  // namespace routelark::bench
