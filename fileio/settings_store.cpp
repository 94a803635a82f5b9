// SPDX-License-Identifier: Apache-2.0
#include "fileio/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace routelark {
namespace {

constexpr const char* kRecentKey = "recentFiles";
constexpr const char* kFolderKeys[kFileKindCount] = {"folders/configuration", "folders/xml",
                                                     "folders/text"};

QString ToQt(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}
std::string FromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The program's own file in the standard per-user place (~/.config).
QSettings Store() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "routelark", "routelark");
}

// Eight paths and three folders take a few kilobytes.
constexpr qint64 kLargestStore = 1 << 20;

// QSettings reads its file as soon as it is made, so the file's place is
// asked of a probe of another name, which has no file to read.
QString StorePath() {
  const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, "routelark", "probe");
  return QFileInfo(probe.fileName()).absolutePath() + "/routelark.conf";
}

// A store that is not a regular file of a plausible size (a pipe, a device,
// a file of megabytes) is left alone: reading it could stall the start or
// fill the memory.
bool StoreIsSafeToRead() {
  const QFileInfo file(StorePath());
  if (!file.exists() && !file.isSymLink()) return true;
  return file.isFile() && file.size() <= kLargestStore;
}

bool UsablePath(const QString& path) { return !path.isEmpty() && QDir::isAbsolutePath(path); }

}  // namespace

RememberedPlaces LoadRememberedPlaces() {
  RememberedPlaces places;
  if (!StoreIsSafeToRead()) return places;
  const QSettings store = Store();
  if (store.status() != QSettings::NoError) return places;
  // An existing file that cannot be read looks empty to QSettings.
  const QFileInfo file(store.fileName());
  if (file.exists() && !file.isReadable()) return places;
  places.storable = true;
  // Whatever the file holds, only absolute paths count.
  std::vector<std::string>& recent = places.recentFiles;
  for (const QString& path : store.value(kRecentKey).toStringList()) {
    const std::string bytes = FromQt(path);
    if (UsablePath(path) && recent.size() < kRememberedFileCount &&
        std::find(recent.begin(), recent.end(), bytes) == recent.end()) {
      recent.push_back(bytes);
    }
  }
  for (int kind = 0; kind < kFileKindCount; ++kind) {
    const QString folder = store.value(kFolderKeys[kind]).toString();
    if (UsablePath(folder)) places.folders[kind] = FromQt(folder);
  }
  return places;
}

void StoreRememberedPlaces(const RememberedPlaces& places) {
  if (!places.storable || !StoreIsSafeToRead()) return;
  QSettings store = Store();
  if (store.status() != QSettings::NoError) return;
  QStringList recent;
  for (const std::string& path : places.recentFiles) recent << ToQt(path);
  store.setValue(kRecentKey, recent);
  for (int kind = 0; kind < kFileKindCount; ++kind) {
    if (!places.folders[kind].empty())
      store.setValue(kFolderKeys[kind], ToQt(places.folders[kind]));
  }
  store.sync();
}

std::string AbsolutePath(const std::string& path) {
  return path.empty() ? path : FromQt(QDir::cleanPath(QFileInfo(ToQt(path)).absoluteFilePath()));
}

std::string FolderOf(const std::string& path) {
  return FromQt(QFileInfo(ToQt(path)).absolutePath());
}

bool IsFolder(const std::string& path) { return !path.empty() && QFileInfo(ToQt(path)).isDir(); }

}  // namespace routelark
