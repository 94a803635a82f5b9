// SPDX-License-Identifier: Apache-2.0
// The window benchmarks and their targets:
//   (a) start to first frame of the whole program, median of several runs,
//       at most 1.15 times that of an empty Qt window with the same menu bar;
//   (b) a trunk check box click on an OBi202 with every trunk ticked, until
//       the rebuilt view is painted: 95th percentile at most 4 ms, a quarter of
//       a frame at 60 Hz;
//   (c) peak resident memory of the program up to its first frame, at most
//       1.05 times that of the empty window;
//   (d) a key typed into Test Dialing on the same OBi202, until the answer
//       is painted: 95th percentile within a 16 ms frame;
//   (d') a key typed into SP1's User Rules on the heavy OBi202 with 200 user
//       rules, with Preview Output and the Rule Builder open, until all three
//       windows have followed it: 95th percentile within a 16 ms frame;
//   (e) opening a configuration with a value of 20 MB, and 50 MB of junk,
//       given on the command line: start to first frame under a second, and
//       peak resident memory under ten times the file's size.
// Both programs run with the first-frame hook preloaded
// (bench/first_frame_hook.cpp), which closes their window once it has painted
// for the first time. make bench runs this on the offscreen
// platform and on a virtual X server (bench/run_window_bench.sh); it always
// exits 0 once the figures are measured, MISS or not.
// Usage: routelark_window_bench [--runs N] [--clicks N] [--only-clicks | --only-typing]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "bench/window_bench.h"
#include "ui/toolkit/toolkit.h"

namespace routelark::bench {
namespace {

constexpr double kStartRatioTarget = 1.15;
constexpr double kClickP95TargetMs = 4;
constexpr double kKeyP95TargetMs = 16;  // one frame
constexpr double kMemoryRatioTarget = 1.05;
constexpr int kRunTimeoutMs = 30000;
constexpr const char* kPreload = PEAK_MEMORY_PROBE_PATH ":" FIRST_FRAME_HOOK_PATH;
constexpr double kLargeFileOpenTargetMs = 1000;
constexpr double kLargeFileMemoryTarget = 10;  // times the file's size
constexpr int kLargeFileRuns = 3;
constexpr int kUndoSteps = 1000;
constexpr int kTypedRuleKeys = 40;
constexpr double kUndoGrowthTargetMb = 50;

struct Options {
  int runs = 15;
  int clicks = 200;
  bool onlyClicks = false;  // just the trunk clicks, for counting their instructions
  bool onlyTyping = false;  // just the user rules typed, for profiling them
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--only-clicks") == 0) options.onlyClicks = true;
    if (std::strcmp(argv[i], "--only-typing") == 0) options.onlyTyping = true;
    if (i + 1 == argc) break;
    if (std::strcmp(argv[i], "--runs") == 0) options.runs = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--clicks") == 0) options.clicks = std::max(1, std::atoi(argv[++i]));
  }
  return options;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen + " on " +
         std::to_string(std::thread::hardware_concurrency()) + " CPUs";
}

struct ProgramRuns {
  std::vector<double> wallMs;
  std::vector<double> cpuMs;
  std::vector<double> peakMb;
};

// Both programs in turns, on one processor, after one unmeasured run each
// to warm the caches, so that a change in machine load hits both alike.
bool RunBoth(int runs, ProgramRuns& routelark, ProgramRuns& minimal) {
  const OnOneProcessor pinned;
  const std::pair<const char*, ProgramRuns*> programs[] = {{ROUTELARK_PROGRAM_PATH, &routelark},
                                                           {MINIMAL_WINDOW_PATH, &minimal}};
  for (int k = -1; k < runs; ++k) {
    for (const auto& [path, results] : programs) {
      const ProcessRun run = RunToFirstFrame(path, kPreload, kRunTimeoutMs);
      if (!run.ok) {
        std::fprintf(stderr, "%s\n", run.failure.c_str());
        return false;
      }
      if (k < 0) continue;
      results->wallMs.push_back(run.wallMs);
      results->cpuMs.push_back(run.cpuMs);
      results->peakMb.push_back(double(run.peakKb) / 1024);
    }
  }
  return true;
}

const char* Verdict(bool pass) { return pass ? "PASS" : "MISS"; }

// Opens each large file in the window, a few times; false when a run failed.
bool ReportLargeFiles() {
  const LargeFiles files;
  if (!files.Ok()) {
    std::fprintf(stderr, "cannot write the large files\n");
    return false;
  }
  const OnOneProcessor pinned;
  for (const LargeFile& file : files.Files()) {
    ProgramRuns runs;
    for (int k = 0; k < kLargeFileRuns; ++k) {
      const ProcessRun run =
          RunToFirstFrame(ROUTELARK_PROGRAM_PATH, kPreload, kRunTimeoutMs, {file.path});
      if (!run.ok) {
        std::fprintf(stderr, "%s: %s\n", file.what.c_str(), run.failure.c_str());
        return false;
      }
      runs.wallMs.push_back(run.wallMs);
      runs.peakMb.push_back(double(run.peakKb) / 1024);
    }
    const double openMs = Median(runs.wallMs);
    const double peakMb = Median(runs.peakMb);
    const double fileMb = double(file.bytes) / (1024 * 1024);
    const double peakRatio = peakMb / fileMb;
    std::printf(
        "(e) opening %s, median of %d runs:  start to first frame %7.1f ms, target under %.0f ms  "
        "%s;"
        " peak memory %6.1f MB, %.1f times the file, target under %.0f times  %s\n",
        file.what.c_str(), kLargeFileRuns, openMs, kLargeFileOpenTargetMs,
        Verdict(openMs < kLargeFileOpenTargetMs), peakMb, peakRatio, kLargeFileMemoryTarget,
        Verdict(peakRatio < kLargeFileMemoryTarget));
  }
  return true;
}

}  // namespace
}  // namespace routelark::bench

int main(int argc, char** argv) {
  using namespace routelark::bench;
  const Options options = ParseOptions(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the window remembers between runs stays in a folder of this run.
  QTemporaryDir settings(QDir::tempPath() + "/routelark-bench-settings-XXXXXX");
  if (!settings.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  // So do the recovery copies: one left in the user's folder by a program
  // that did not close would have every measured run ask to restore it.
  qputenv("XDG_STATE_HOME", QFile::encodeName(settings.path()));
  QApplication application(argc, argv);
  routelark::ui::InstallEmbeddedFont();

  std::printf("Routelark window benchmarks: platform %s, load average %s\n",
              qgetenv("QT_QPA_PLATFORM").constData(), LoadAverage().c_str());
  if (options.onlyClicks) {
    const ClickTimings clicks = TimeTrunkClicks(options.clicks);
    if (!clicks.failure.empty()) std::fprintf(stderr, "trunk clicks: %s\n", clicks.failure.c_str());
    return clicks.failure.empty() ? 0 : 1;
  }
  if (options.onlyTyping) {
    const ClickTimings typing = TimeUserRulesTyping(options.clicks);
    if (!typing.failure.empty()) std::fprintf(stderr, "typing: %s\n", typing.failure.c_str());
    std::printf("95th percentile %.2f ms (median %.2f ms)\n", Quantile(typing.ms, 0.95),
                Median(typing.ms));
    return typing.failure.empty() ? 0 : 1;
  }
  ProgramRuns routelark, minimal;
  if (!RunBoth(options.runs, routelark, minimal)) return 1;
  const ClickTimings clicks = TimeTrunkClicks(options.clicks);
  if (!clicks.failure.empty()) {
    std::fprintf(stderr, "trunk clicks: %s\n", clicks.failure.c_str());
    return 1;
  }
  const ClickTimings keys = TimeTesterKeystrokes(options.clicks);
  if (!keys.failure.empty()) {
    std::fprintf(stderr, "Test Dialing keys: %s\n", keys.failure.c_str());
    return 1;
  }

  const double startRoutelark = Median(routelark.wallMs), startMinimal = Median(minimal.wallMs);
  const double startRatio = startRoutelark / startMinimal;
  const double clickP95 = Quantile(clicks.ms, 0.95);
  const double peakRoutelark = Median(routelark.peakMb), peakMinimal = Median(minimal.peakMb);
  const double peakRatio = peakRoutelark / peakMinimal;

  std::printf(
      "(a) start to first frame, median of %d runs:  Routelark %6.1f ms, minimal window %6.1f ms,"
      " ratio %.2f, target at most %.2f  %s\n",
      options.runs, startRoutelark, startMinimal, startRatio, kStartRatioTarget,
      Verdict(startRatio <= kStartRatioTarget));
  std::printf("    (processor time: Routelark %.1f ms, minimal window %.1f ms, ratio %.2f)\n",
              Median(routelark.cpuMs), Median(minimal.cpuMs),
              Median(routelark.cpuMs) / Median(minimal.cpuMs));
  std::printf(
      "(b) trunk check box click, rebuilt and painted, %d clicks:  95th percentile %.2f ms"
      " (median %.2f ms, processor time %.2f ms), target at most %.0f ms  %s\n",
      options.clicks, clickP95, Median(clicks.ms), Median(clicks.cpuMs), kClickP95TargetMs,
      Verdict(clickP95 <= kClickP95TargetMs));
  std::printf(
      "(c) peak memory (VmHWM) at the first frame, median:  Routelark %5.1f MB, minimal window "
      "%5.1f MB,"
      " ratio %.2f, target at most %.2f  %s\n",
      peakRoutelark, peakMinimal, peakRatio, kMemoryRatioTarget,
      Verdict(peakRatio <= kMemoryRatioTarget));
  const double keyP95 = Quantile(keys.ms, 0.95);
  std::printf(
      "(d) key typed into Test Dialing, answered and painted, %d keys:  95th percentile %.2f ms"
      " (median %.2f ms), target under %.0f ms  %s\n",
      options.clicks, keyP95, Median(keys.ms), kKeyP95TargetMs, Verdict(keyP95 < kKeyP95TargetMs));
  const ClickTimings typing = TimeUserRulesTyping(kTypedRuleKeys);
  if (!typing.failure.empty()) {
    std::fprintf(stderr, "typing user rules: %s\n", typing.failure.c_str());
    return 1;
  }
  const double typingP95 = Quantile(typing.ms, 0.95);
  std::printf(
      "(d') key typed into SP1's User Rules with Preview Output and the Rule Builder open,"
      " OBi202 with 200 user rules, %d keys:  95th percentile %.2f ms (median %.2f ms),"
      " target under %.0f ms  %s\n",
      kTypedRuleKeys, typingP95, Median(typing.ms), kKeyP95TargetMs,
      Verdict(typingP95 < kKeyP95TargetMs));
  const UndoCost undo = MeasureUndoCost(kUndoSteps);
  if (!undo.failure.empty()) {
    std::fprintf(stderr, "undo steps: %s\n", undo.failure.c_str());
    return 1;
  }
  const double growth = undo.afterMb - undo.beforeMb;
  std::printf(
      "(f) %d undo steps over a form with a %.0f MB value:  resident memory %.1f MB -> %.1f MB,"
      " grew %.1f MB; the history holds %.1f MB (its copy of the form included), target under"
      " %.0f MB more than the form  %s; one turn's comparison %.2f ms\n",
      kUndoSteps, undo.formMb, undo.beforeMb, undo.afterMb, growth, undo.historyMb,
      kUndoGrowthTargetMb,
      Verdict(growth < kUndoGrowthTargetMb && undo.historyMb < kUndoGrowthTargetMb),
      undo.compareMs);
  return ReportLargeFiles() ? 0 : 1;
}
