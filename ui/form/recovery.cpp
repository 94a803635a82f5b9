// SPDX-License-Identifier: Apache-2.0
#include "ui/form/recovery.h"

#include <unistd.h>

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "fileio/file_io.h"
#include "fileio/private_files.h"
#include "model/config_file.h"
#include "ui/form/main_window.h"
#include "ui/form/recovery_copy.h"
#include "ui/toolkit/toolkit.h"

namespace routelark::ui {
namespace {

constexpr std::string_view kCopySuffix = ".recovery";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kRestoreTitle = "Restore Unsaved Changes";

std::string Folder() {
  return RecoveryFolder(qgetenv("XDG_STATE_HOME").toStdString(), qgetenv("HOME").toStdString());
}

// This window's copy: written by a single-shot timer after a change, held
// by a lock that ends with the process however it ends. Lives with the
// main window.
class Keeper : public QObject {
 public:
  Keeper(AppState& state, const std::string& folder, QObject* parent)
      : QObject(parent),
        state_(state),
        path_(folder + "/form-" + std::to_string(getpid())),
        lock_(std::make_unique<FileLock>(path_ + std::string(kLockSuffix))) {
    setObjectName("recoveryKeeper");
    timer_.setSingleShot(true);
    timer_.setInterval(kRecoveryDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Write(); });
  }

  void Follow() {
    if (!IsUnchanged(state_.config, state_.snapshot)) {
      if (!timer_.isActive()) timer_.start();
    } else if (written_ || timer_.isActive()) {
      timer_.stop();
      Remove();
    }
  }

  // Writes the copy unless it already holds this form.
  void Write() {
    if (!lock_->Held() || IsUnchanged(state_.config, state_.snapshot)) return;
    RecoveryCopy copy{state_.currentFile, std::int64_t(state_.clock()),
                      WriteConfigurationFile(state_.config)};
    const std::size_t hash =
        std::hash<std::string>{}(copy.configuration) ^ std::hash<std::string>{}(copy.configFile);
    if (written_ && hash == hash_) return;
    if (WritePrivateFileAtomically(CopyPath(), RecoveryBytes(copy))) {
      written_ = true;
      hash_ = hash;
    }
  }

  void End() {
    timer_.stop();
    Remove();
    lock_.reset();
    RemoveFile(path_ + std::string(kLockSuffix));
  }

 private:
  std::string CopyPath() const { return path_ + std::string(kCopySuffix); }
  void Remove() {
    RemoveFile(CopyPath());
    written_ = false;
  }

  AppState& state_;
  std::string path_;  // without its suffix
  std::unique_ptr<FileLock> lock_;
  QTimer timer_;
  bool written_ = false;
  std::size_t hash_ = 0;
};

Keeper* TheKeeper() {
  QWidget* window = MainWindowWidget();
  return window != nullptr ? window->findChild<Keeper*>("recoveryKeeper") : nullptr;
}

// Offers the copy at the path; true when the form now shows it.
bool Offer(AppState& state, const std::string& copyPath) {
  const std::optional<std::string> bytes = ReadWholeFile(copyPath);
  const std::optional<RecoveryCopy> copy =
      bytes ? ReadRecoveryCopy(*bytes) : std::optional<RecoveryCopy>();
  if (!copy) return false;
  const std::string when =
      QDateTime::fromSecsSinceEpoch(copy->writtenAt).toString("yyyy-MM-dd HH:mm").toStdString();
  if (ShowMessage(kRestoreTitle, RecoveryQuestion(*copy, when), Buttons::YesNo, copy->configFile) !=
      Answer::Yes) {
    return false;
  }
  // Restored unsaved: the snapshot stays that of the start.
  ReadConfigurationFile(copy->configuration, state.config);
  state.currentFile = copy->configFile;
  SetState(state.deviceChoice, state.config.DeviceModel);
  state.pages = PageSelections{};
  RebuildView(state);
  return true;
}

}  // namespace

void StartRecovery(AppState& state) {
  const std::string folder = Folder();
  QWidget* window = MainWindowWidget();
  if (folder.empty() || window == nullptr || !MakePrivateFolder(folder)) return;
  bool restored = false;
  for (const std::string& name : FilesEndingIn(folder, kCopySuffix)) {
    const std::string copy = folder + "/" + name;
    const std::string lockPath =
        copy.substr(0, copy.size() - kCopySuffix.size()) + std::string(kLockSuffix);
    // A window that still runs holds its lock; that copy is its own.
    const FileLock orphaned(lockPath);
    if (!orphaned.Held()) continue;
    restored = Offer(state, copy);
    RemoveFile(copy);
    RemoveFile(lockPath);
    if (restored) break;
  }
  // The locks of windows that ended with nothing to keep.
  for (const std::string& name : FilesEndingIn(folder, kLockSuffix)) {
    const std::string lockPath = folder + "/" + name;
    const std::string copy =
        lockPath.substr(0, lockPath.size() - kLockSuffix.size()) + std::string(kCopySuffix);
    const FileLock orphaned(lockPath);
    if (orphaned.Held() && !PathExists(copy)) RemoveFile(lockPath);
  }
  auto* keeper = new Keeper(state, folder, window);
  if (restored) keeper->Write();  // at once: the old copy is gone
}

void KeepRecovery(AppState&) {
  if (Keeper* keeper = TheKeeper()) keeper->Follow();
}

void EndRecovery() {
  if (Keeper* keeper = TheKeeper()) keeper->End();
}

}  // namespace routelark::ui
