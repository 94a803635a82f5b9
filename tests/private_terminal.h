// SPDX-License-Identifier: Apache-2.0
// A pseudo-terminal of the test's own: a character device that a write may
// go into, as it would into /dev/null, without the test touching a device
// that the machine shares. What is written there is read back from the
// other end, byte for byte (the terminal is raw).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace routelark::tests {

class PrivateTerminal {
 public:
  PrivateTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (!name) return;
    // Held open, so that what a writer leaves stays readable once it closes.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || tcgetattr(slave_, &raw) != 0) return;
    cfmakeraw(&raw);
    if (tcsetattr(slave_, TCSANOW, &raw) != 0) return;
    path_ = name;
  }
  ~PrivateTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PrivateTerminal(const PrivateTerminal&) = delete;
  PrivateTerminal& operator=(const PrivateTerminal&) = delete;

  // The device's path, empty when none could be made.
  const std::string& Path() const { return path_; }

  // What has been written so far: read until nothing more comes for a
  // moment.
  std::string Drain() const {
    std::string bytes;
    pollfd ready{master_, POLLIN, 0};
    while (master_ >= 0 && poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace routelark::tests
