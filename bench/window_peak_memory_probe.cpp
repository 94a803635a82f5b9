// SPDX-License-Identifier: Apache-2.0
// Loaded into a measured program with LD_PRELOAD. When the program exits it
// writes the program's peak resident memory in kB (VmHWM of
// /proc/self/status) to the file named by ROUTELARK_PEAK_MEMORY_FILE. The
// kernel's own account of a child (ru_maxrss) is no use here: it also counts
// what the parent had resident when it spawned the child.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long PeakResidentKb() {
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char status[16384];
  const ssize_t size = read(fd, status, sizeof status - 1);
  close(fd);
  if (size <= 0) return -1;
  status[size] = '\0';
  const char* line = std::strstr(status, "VmHWM:");
  return line ? std::strtol(line + std::strlen("VmHWM:"), nullptr, 10) : -1;
}

void ReportPeakResidentMemory() {
  const char* path = std::getenv("ROUTELARK_PEAK_MEMORY_FILE");
  if (path == nullptr) return;
  if (std::FILE* out = std::fopen(path, "w")) {
    std::fprintf(out, "%ld\n", PeakResidentKb());
    std::fclose(out);
  }
}

// Runs after the program's main has returned and its statics are gone: the
// preloaded library is the first loaded, so the last finalised.
__attribute__((destructor)) void ReportAtExit() { ReportPeakResidentMemory(); }

// A program that leaves with quick_exit runs no destructors, only what was
// registered for it.
__attribute__((constructor)) void ReportAtQuickExit() {
  std::at_quick_exit(ReportPeakResidentMemory);
}

}  // namespace
