#include "fileio/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace routelark {
namespace {

// Paths are the file system's own bytes, decoded the way QFile encodes them
// back, so that any name round-trips.
QString ToQt(const std::string& path) { return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size()))); }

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

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  const QFileInfo info(ToQt(path));
  if (info.exists() && info.isDir()) return false;
  if (info.exists() && !info.isFile()) {
    // A device or a pipe: write into it, never replace it.
    QFile target(ToQt(path));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    return WriteAll(target, bytes) && target.flush();
  }
  QSaveFile file(ToQt(path));
  file.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk) shows at once.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (!WriteAll(file, bytes) || file.error() != QFileDevice::NoError) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  QFile file(ToQt(path));
  if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const qint64 n = file.read(buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.append(buffer, std::size_t(n));
  }
  return bytes;
}

std::string FromQtPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace routelark
