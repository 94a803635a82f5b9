// SPDX-License-Identifier: Apache-2.0
#include "cli/messages.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "cli/exit_codes.h"
#include "model/escaped_text.h"

namespace routelark::cli {
namespace {

std::mutex errorStream;

bool WriteAll(int fd, std::string_view bytes, int* error) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace

std::string InputName(std::string_view path) {
  return path == "-" ? "standard input" : std::string(path);
}

std::string OutputName(std::string_view path) {
  return path == "-" ? "standard output" : std::string(path);
}

void ReportLine(std::string_view line) {
  // Names and texts from the user's files reach the terminal escaped.
  std::string whole = EscapedControls(line);
  whole += '\n';
  const std::lock_guard<std::mutex> lock(errorStream);
  int error = 0;
  WriteAll(STDERR_FILENO, whole, &error);
}

void ReportFile(std::string_view name, std::string_view text, std::string_view reason) {
  std::string line = "routelark-gen: ";
  line += name;
  line += ": ";
  line += text;
  if (!reason.empty()) {
    line += ": ";
    line += reason;
  }
  ReportLine(line);
}

void ReportProgram(std::string_view message) {
  ReportLine(std::string("routelark-gen: ") += message);
}

bool WriteStandardOutput(std::string_view bytes, std::string* reason) {
  int error = 0;
  if (WriteAll(STDOUT_FILENO, bytes, &error)) return true;
  *reason = std::strerror(error);
  return false;
}

int WriteAnswer(std::string_view bytes) {
  std::string reason;
  // On a terminal, an answer quoting a file shows its control characters
  // escaped; into a file or a pipe it goes byte for byte.
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  if (WriteStandardOutput(terminal ? EscapedControls(bytes) : std::string(bytes), &reason))
    return kOk;
  ReportFile("standard output", "Unable to write", reason);
  return kFailure;
}

}  // namespace routelark::cli
