// SPDX-License-Identifier: Apache-2.0
#include "fileio/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QString>

namespace routelark {
namespace {

// Records why the operation failed, when the caller asked; false always.
bool Failed(std::string* reason, const QString& why) {
  if (reason != nullptr) *reason = QFile::encodeName(why).toStdString();
  return false;
}
bool Failed(std::string* reason, int error) { return Failed(reason, qt_error_string(error)); }

// Every byte, through short writes and interruptions; false with errno set
// (a full disk: ENOSPC).
bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

// Reads the descriptor to its end, failing with `tooLarge` past the limit.
// `expected` is room kept ahead for what a file holds now.
std::optional<std::string> ReadToEnd(int fd, std::size_t limit, const QString& tooLarge,
                                     std::string* reason, std::size_t expected = 0) {
  std::string bytes;
  bytes.reserve(expected);
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Failed(reason, errno);
      return std::nullopt;
    }
    if (n == 0) return bytes;
    if (bytes.size() + std::size_t(n) > limit) {
      Failed(reason, tooLarge);
      return std::nullopt;
    }
    bytes.append(buffer, std::size_t(n));
  }
}

// The bytes of a file about to replace another, on the disk, with the
// permissions `mode` of the one it replaces (0: a new file's own).
bool WriteOut(int fd, std::string_view bytes, mode_t mode) {
  return (mode == 0 || fchmod(fd, mode) == 0) && WriteAll(fd, bytes) && fdatasync(fd) == 0;
}

// A name beside the target that a new file takes on its way to the target's.
std::string PassingName(const std::string& target, unsigned attempt) {
  return target + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

// The written file under its passing name takes the target's place.
bool TakePlace(const std::string& temporary, const std::string& target, std::string* reason) {
  if (rename(temporary.c_str(), target.c_str()) == 0) return true;
  const int error = errno;
  unlink(temporary.c_str());
  return Failed(reason, error);
}

// A pipe or standard input, read to its end up to the limit.
std::optional<std::string> ReadStream(int fd, std::size_t limit, std::string* reason) {
  return ReadToEnd(
      fd, limit,
      QStringLiteral("File too large (a pipe gives at most %1 MiB)").arg(qulonglong(limit >> 20)),
      reason);
}

}  // namespace

// Paths are the file system's own bytes, given to the system as they are,
// so that any name, in any encoding, is found.
bool PathExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
  if (path.empty()) return Failed(reason, ENOENT);
  // A link is followed: the file it names is replaced, the link stays.
  std::string target = path;
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return Failed(reason, EISDIR);
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe: write into it, never replace it.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(reason, errno);
    const bool written = WriteAll(fd, bytes);
    const int error = errno;
    close(fd);
    return written || Failed(reason, error);
  }
  // A file its user may not write is not replaced behind their back.
  if (exists && access(path.c_str(), W_OK) != 0) {
    if (reason != nullptr) *reason = "Existing file " + path + " is not writable";
    return false;
  }
  if (exists) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }
  // The new bytes go into a file without a name in the target's folder,
  // which takes the target's place only once all of them are on the disk;
  // where the folder's file system has no such files, into one of a
  // passing name beside the target.
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : target.substr(0, slash);
  const mode_t mode = exists ? info.st_mode & 07777 : 0;
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    if (!WriteOut(fd, bytes, mode)) {
      const int error = errno;
      close(fd);
      return Failed(reason, error);
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // A new file takes its name at once.
    if (!exists && linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return close(fd) == 0 || Failed(reason, errno);
    for (unsigned attempt = 0;; ++attempt) {
      const std::string temporary = PassingName(target, attempt);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        close(fd);
        return TakePlace(temporary, target, reason);
      }
      if (errno != EEXIST || attempt > 1000) break;
    }
    // No way to name it (no /proc): written again under a passing name.
    close(fd);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return Failed(reason, errno);
  }
  std::string temporary;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    temporary = PassingName(target, attempt);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 1000)) return Failed(reason, errno);
  }
  bool done = WriteOut(fd, bytes, mode);
  int error = errno;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (!done) {
    unlink(temporary.c_str());
    return Failed(reason, error);
  }
  return TakePlace(temporary, target, reason);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* reason) {
  // Only a regular file has an end. A pipe would block the open until a
  // writer comes, a device may never end; neither is opened for reading.
  // The open does not block, and the opened file is checked again, so that
  // a pipe put in the file's place in between is refused all the same.
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) {
    Failed(reason, path.empty() ? ENOENT : errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    Failed(reason, EISDIR);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    Failed(reason, QStringLiteral("Not a regular file"));
    return std::nullopt;
  }
  if (std::uintmax_t(info.st_size) > kLargestFileRead) {
    Failed(reason, EFBIG);
    return std::nullopt;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Failed(reason, errno);
    return std::nullopt;
  }
  std::optional<std::string> bytes;
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!regular) {
    Failed(reason, QStringLiteral("Not a regular file"));
  } else if (std::uintmax_t(info.st_size) > kLargestFileRead) {
    Failed(reason, EFBIG);
  } else {
    // A file that grows while it is read is refused once it passes the limit.
    bytes =
        ReadToEnd(fd, kLargestFileRead, qt_error_string(EFBIG), reason, std::size_t(info.st_size));
  }
  close(fd);
  return bytes;
}

bool MakeFolder(const std::string& path, std::string* reason) {
  if (path.empty()) return Failed(reason, ENOENT);
  if (mkdir(path.c_str(), 0777) == 0) return true;
  const int error = errno;
  struct stat info {};
  if (error == EEXIST && stat(path.c_str(), &info) == 0)
    return S_ISDIR(info.st_mode) || Failed(reason, ENOTDIR);
  return Failed(reason, error);
}

std::optional<std::string> ReadCommandLineInput(const std::string& path, std::size_t limit,
                                                std::string* reason) {
  if (path == "-") return ReadStream(STDIN_FILENO, limit, reason);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) return ReadWholeFile(path, reason);
  // The user named the pipe: wait for its writer as a read of standard
  // input would.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Failed(reason, errno);
    return std::nullopt;
  }
  std::optional<std::string> bytes;
  if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) {
    bytes = ReadStream(fd, limit, reason);
  } else {
    Failed(reason, QStringLiteral("Not a regular file"));
  }
  close(fd);
  return bytes;
}

void KeepRunningPastFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

std::string FromQtPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace routelark
