// SPDX-License-Identifier: Apache-2.0
// Whole-process runs: spawn the program with the first-frame hook and the
// peak memory probe preloaded, wait for it (killing it past the
// time limit), and take its wall time and the peak the probe wrote.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bench/window_bench.h"

extern char** environ;

namespace routelark::bench {
namespace {

// A file name of its own for this run's stderr or memory report.
std::string ScratchFile(const char* what) {
  std::string path = "/tmp/routelark-window-bench-" + std::string(what) + "-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The parent's environment plus the preloaded libraries, where the probe
// reports, and the offscreen platform when no platform is chosen.
std::vector<std::string> ChildEnvironment(const std::string& preload, const std::string& peakFile) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0) env.emplace_back(*entry);
  }
  env.emplace_back("LD_PRELOAD=" + preload);
  env.emplace_back("ROUTELARK_PEAK_MEMORY_FILE=" + peakFile);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) env.emplace_back("QT_QPA_PLATFORM=offscreen");
  return env;
}

double Ms(const timeval& time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; }

// Waits for the child, at most timeoutMs; false when it had to be killed.
// A pidfd turns readable when the child exits, which gives the wait a time
// limit without polling.
bool WaitFor(pid_t pid, int timeoutMs, int& status, rusage& usage) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool timedOut = false;
  if (pidfd >= 0) {
    pollfd fd{pidfd, POLLIN, 0};
    timedOut = poll(&fd, 1, timeoutMs) == 0;
    close(pidfd);
  }
  if (timedOut) kill(pid, SIGKILL);
  wait4(pid, &status, 0, &usage);
  return !timedOut;
}

}  // namespace

ProcessRun RunToFirstFrame(const std::string& program, const std::string& preload, int timeoutMs,
                           const std::vector<std::string>& args) {
  ProcessRun run;
  const std::string peakFile = ScratchFile("peak");
  const std::string errorFile = ScratchFile("stderr");
  std::vector<std::string> env = ChildEnvironment(preload, peakFile);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_TRUNC, 0);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  rusage usage{};
  const bool exited = error == 0 && WaitFor(pid, timeoutMs, status, usage);
  run.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  run.peakKb = std::atol(Slurp(peakFile).c_str());

  if (error != 0) {
    run.failure = "cannot start " + program + ": " + std::strerror(error);
  } else if (!exited) {
    run.failure =
        program + " did not exit after its first frame within " + std::to_string(timeoutMs) + " ms";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.failure = program + " ended abnormally (wait status " + std::to_string(status) + ")";
  } else if (run.peakKb <= 0) {
    run.failure = program + " reported no peak memory";
  } else {
    run.ok = true;
  }
  if (!run.ok) run.failure += "\n" + Slurp(errorFile);
  std::remove(peakFile.c_str());
  std::remove(errorFile.c_str());
  return run;
}

struct OnOneProcessor::Saved {
  bool pinned = false;
  cpu_set_t previous;
};

OnOneProcessor::OnOneProcessor() : saved_(new Saved) {
  const int processor = sched_getcpu();
  if (processor < 0 || sched_getaffinity(0, sizeof saved_->previous, &saved_->previous) != 0)
    return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  saved_->pinned = sched_setaffinity(0, sizeof one, &one) == 0;
}

OnOneProcessor::~OnOneProcessor() {
  if (saved_->pinned) sched_setaffinity(0, sizeof saved_->previous, &saved_->previous);
  delete saved_;
}

}  // namespace routelark::bench
