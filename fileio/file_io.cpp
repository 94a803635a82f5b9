// SPDX-License-Identifier: Apache-2.0
#include "fileio/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace routelark {
namespace {

// Paths are the file system's own bytes, decoded the way QFile encodes them
// back, so that any name round-trips.
QString ToQt(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

// Records why the operation failed, when the caller asked; false always.
bool Failed(std::string* reason, const QString& why) {
  if (reason != nullptr) *reason = QFile::encodeName(why).toStdString();
  return false;
}
bool Failed(std::string* reason, int error) { return Failed(reason, qt_error_string(error)); }

bool WriteAll(QIODevice& device, std::string_view bytes) {
  qint64 done = 0;
  while (done < qint64(bytes.size())) {
    const qint64 n = device.write(bytes.data() + done, qint64(bytes.size()) - done);
    if (n <= 0) return false;
    done += n;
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

// A pipe or standard input, read to its end up to the limit.
std::optional<std::string> ReadStream(int fd, std::size_t limit, std::string* reason) {
  return ReadToEnd(
      fd, limit,
      QStringLiteral("File too large (a pipe gives at most %1 MiB)").arg(qulonglong(limit >> 20)),
      reason);
}

}  // namespace

bool PathExists(const std::string& path) { return !path.empty() && QFileInfo::exists(ToQt(path)); }

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
  if (path.empty()) return Failed(reason, ENOENT);
  const QFileInfo info(ToQt(path));
  if (info.exists() && info.isDir()) return Failed(reason, EISDIR);
  if (info.exists() && !info.isFile()) {
    // A device or a pipe: write into it, never replace it.
    QFile target(ToQt(path));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
      return Failed(reason, target.errorString());
    if (!WriteAll(target, bytes) || !target.flush()) return Failed(reason, target.errorString());
    return true;
  }
  QSaveFile file(ToQt(path));
  file.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk) shows at once.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return Failed(reason, file.errorString());
  if (!WriteAll(file, bytes) || file.error() != QFileDevice::NoError) {
    const QString why = file.errorString();
    file.cancelWriting();
    return Failed(reason, why);
  }
  return file.commit() || Failed(reason, file.errorString());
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
