// SPDX-License-Identifier: Apache-2.0
// A provider's fleet: 10,000 plausible configuration files (every model,
// trunks, area codes, 911, rules and trusted callers of their own) turned
// into XML by one routelark-gen run on 8 threads, read from and written to
// the disk the build is on. Target: under 2 s.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/config_file.h"
#include "model/defaults.h"

extern char** environ;

namespace routelark {
namespace {

constexpr int kFiles = 10000;
constexpr int kThreads = 8;
constexpr double kTargetSeconds = 2.0;
// Odd, so that the median is a run actually measured.
constexpr int kRuns = 3;

// Draws from the caller's generator, so each file depends on all draws before it: adding, removing
// or reordering one changes the rest of the fleet.
Configuration Plausible(std::mt19937& random) {
  Configuration config = DefaultConfiguration(int(random() % kModelCount));
  // 200 to 999, so it has three digits.
  const std::string areaCode = std::to_string(200 + random() % 800);
  config.portFlag(0, PortFlag::SP1Enable) = 1;
  config.portFlag(0, PortFlag::SP2Enable) = int(random() % 2);
  // SP1 for three files in four.
  config.portString(0, PortString::PrimaryLine) = random() % 4 ? "SP1" : "SP2";
  config.portFlag(0, PortFlag::NineOneOneEnable) = 1;
  config.portString(0, PortString::NineOneOneTrunk) = "SP1";
  for (const int trunk : {Trunk::SP1, Trunk::SP2}) {
    config.trunkFlag(trunk, TrunkFlag::SevenDigitDialingEnable) = 1;
    config.trunkFlag(trunk, TrunkFlag::SevenDigitAddAreaCodeEnable) = 1;
    config.trunkString(trunk, TrunkString::SevenDigitAddAreaCode) = areaCode;
    config.trunkFlag(trunk, TrunkFlag::InternationalDialingEnable) = int(random() % 2);
  }
  if (random() % 3 == 0) {
    config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
    // With area code 415 this gives "<:**2>933S0|1900xxxxxxx|<415>5551xxx".
    config.trunkString(Trunk::SP1, TrunkString::UserRules) =
        "<:**2>933S0|1900xxxxxxx|<" + areaCode + ">5551xxx";
  }
  if (random() % 4 == 0) {
    config.trunkFlag(Trunk::SP1, TrunkFlag::TrustedCallersEnable) = 1;
    config.trunkString(Trunk::SP1, TrunkString::TrustedCallers) =
        areaCode + "5550100|" + areaCode + "5550199";
  }
  return config;
}

// Starts the program named by args[0], waits for it and returns the wall time from before the
// spawn to after the exit. Any failure gives -1, which no real duration can be.
double RunSeconds(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // cast only meets the char* signature.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn does not search PATH, so args[0] has to be a path.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // The exit status means something only after WIFEXITED; a run ended by a signal counts as
  // failed.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace routelark

int main() {
  namespace fs = std::filesystem;
  // Emptied at the start and deleted at the end, so it must be a folder that holds nothing else.
  const fs::path root = FLEET_BENCH_DIR;
  fs::remove_all(root);
  fs::create_directories(root / "in");
  // A fixed seed, with plain remainders instead of library distributions, yields the same fleet on
  // every run.
  std::mt19937 random(20261225);
  std::vector<std::string> args = {
      ROUTELARK_GEN_PATH,     "--quiet", "-j", std::to_string(routelark::kThreads), "-d",
      (root / "out").string()};
  for (int i = 0; i < routelark::kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "adapter-%05d.cfg", i);
    const fs::path path = root / "in" / name;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // any timing begins.
    std::ofstream(path, std::ios::binary)
        << routelark::WriteConfigurationFile(routelark::Plausible(random));
    // Every path goes on one command line, so a longer root brings it nearer the system's limit on
    // argument size.
    args.push_back(path.string());
  }
  std::vector<double> seconds;
  // The out folder is not cleared between runs, so later runs find the earlier one's output there.
  for (int run = 0; run < routelark::kRuns; ++run) {
    const double s = routelark::RunSeconds(args);
    if (s < 0) {
      std::fprintf(stderr, "routelark-gen failed over the fleet\n");
      return 1;
    }
    seconds.push_back(s);
  }
  std::sort(seconds.begin(), seconds.end());
  // With three runs the index is 3 / 2 = 1, the middle one.
  const double median = seconds[seconds.size() / 2];
  // A MISS is only printed; the exit code stays 0.
  std::printf(
      "fleet: %d files to XML on %d threads in one run: %.2f s (median of %d), target "
      "under %.0f s  %s\n",
      routelark::kFiles, routelark::kThreads, median, routelark::kRuns, routelark::kTargetSeconds,
      median < routelark::kTargetSeconds ? "PASS" : "MISS");
  fs::remove_all(root);
  return 0;
}
