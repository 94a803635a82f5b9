// SPDX-License-Identifier: Apache-2.0
// The window benchmarks' parts: whole-process runs of a program up to its
// first frame, the timing of trunk check box clicks inside a running window,
// and the order statistics both report.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/configuration.h"

class QWidget;

namespace routelark::ui {
struct AppState;
}

namespace routelark::bench {

struct ProcessRun {
  bool ok = false;      // exited by itself with status 0 before the time limit
  double wallMs = 0;    // from spawn to exit
  double cpuMs = 0;     // processor time, user and system, of the program
  long peakKb = 0;      // the program's VmHWM as it exited
  std::string failure;  // why not ok, with what the program wrote to stderr
};

// Runs the program with the libraries in preload (LD_PRELOAD's list: the
// first-frame hook and the peak memory probe) and the offscreen platform
// unless QT_QPA_PLATFORM is set, waiting at most timeoutMs. The arguments
// follow the program's name.
ProcessRun RunToFirstFrame(const std::string& program, const std::string& preload, int timeoutMs,
                           const std::vector<std::string>& args = {});

// A configuration file a user may open, made in a folder of its own for as
// long as the object lives.
struct LargeFile {
  std::string what;  // "a 20 MB value"
  std::string path;
  long bytes = 0;
};
// A configuration whose SP1 User Rules are one line of 20 MB, and 50 MB of
// pseudo-random bytes, the same on every run.
class LargeFiles {
 public:
  LargeFiles();
  ~LargeFiles();
  LargeFiles(const LargeFiles&) = delete;
  LargeFiles& operator=(const LargeFiles&) = delete;
  const std::vector<LargeFile>& Files() const { return files_; }
  bool Ok() const { return !files_.empty(); }

 private:
  std::string dir_;
  std::vector<LargeFile> files_;
};

// Keeps this process, and so the programs it starts, on the processor it
// runs on now, for as long as it lives: a program that starts on a busier or
// slower processor than the other would skew their comparison.
class OnOneProcessor {
 public:
  OnOneProcessor();
  ~OnOneProcessor();
  OnOneProcessor(const OnOneProcessor&) = delete;
  OnOneProcessor& operator=(const OnOneProcessor&) = delete;

 private:
  struct Saved;
  Saved* saved_;
};

struct ClickTimings {
  std::vector<double>
      ms;  // per click: until the loop is idle and the window has painted the result
  std::vector<double> cpuMs;  // per click: processor time of this thread over the same span
  std::string failure;        // empty when every click found its check box and rebuilt the view
};

// Starts the window with an OBi202 configuration that has every trunk ticked
// on both phone ports, then clicks PH1's SP2 check box `clicks` times through
// Qt's mouse event path, timing each click until the window's loop has
// handled everything and the window has painted. A QApplication must exist.
ClickTimings TimeTrunkClicks(int clicks);

// Starts the window as TimeTrunkClicks does and runs `work` on it once it
// shows; no dialog may open meanwhile.
using WindowWork = std::function<void(ui::AppState& state, QWidget* window, ClickTimings& timings)>;
ClickTimings TimeInStartedWindow(const WindowWork& work);
// The same over the given configuration.
ClickTimings TimeInStartedWindow(const Configuration& config, const WindowWork& work);

// Starts the same window, opens Test Dialing and types `keys` keys into its
// Keys field, timing each until the loop is idle and the answer is painted.
ClickTimings TimeTesterKeystrokes(int keys);

// Starts the window on the heavy OBi202 with 200 user rules, opens Preview
// Output and the Rule Builder on SP1, and types `keys` keys at the end of
// SP1's User Rules, timing each until the loop is idle and has painted.
ClickTimings TimeUserRulesTyping(int keys);

// What the undo history costs over a form with one value of 20 MB.
struct UndoCost {
  double formMb = 0;     // the form's own texts
  double beforeMb = 0;   // resident memory once the window shows
  double afterMb = 0;    // and after the steps
  double historyMb = 0;  // what the history holds: the steps and its copy of the form
  double compareMs = 0;  // one turn's comparison of an unchanged form
  std::string failure;
};
// Starts the window over that form and makes `steps` steps by clicking
// check boxes of the PH1 page.
UndoCost MeasureUndoCost(int steps);

// The q-quantile (0..1) by the nearest-rank method; 0 for no values.
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(q * double(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}
inline double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }

}  // namespace routelark::bench
