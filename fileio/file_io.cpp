#include "fileio/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cerrno>

namespace routelark {
namespace {

// Paths are the file system's own bytes, decoded the way QFile encodes them
// back, so that any name round-trips.
QString ToQt(const std::string& path) { return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size()))); }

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

}  // namespace

bool PathExists(const std::string& path) {
  return !path.empty() && QFileInfo::exists(ToQt(path));
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
  if (path.empty()) return Failed(reason, ENOENT);
  const QFileInfo info(ToQt(path));
  if (info.exists() && info.isDir()) return Failed(reason, EISDIR);
  if (info.exists() && !info.isFile()) {
    // A device or a pipe: write into it, never replace it.
    QFile target(ToQt(path));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Failed(reason, target.errorString());
    if (!WriteAll(target, bytes) || !target.flush()) return Failed(reason, target.errorString());
    return true;
  }
  QSaveFile file(ToQt(path));
  file.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk) shows at once.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Failed(reason, file.errorString());
  if (!WriteAll(file, bytes) || file.error() != QFileDevice::NoError) {
    const QString why = file.errorString();
    file.cancelWriting();
    return Failed(reason, why);
  }
  return file.commit() || Failed(reason, file.errorString());
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* reason) {
  QFile file(ToQt(path));
  if (QFileInfo(file).isDir()) {
    Failed(reason, EISDIR);
    return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    Failed(reason, file.errorString());
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const qint64 n = file.read(buffer, sizeof buffer);
    if (n < 0) {
      Failed(reason, file.errorString());
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, std::size_t(n));
  }
  return bytes;
}

std::string FromQtPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace routelark
