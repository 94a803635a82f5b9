// SPDX-License-Identifier: Apache-2.0
#include "fileio/private_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace routelark {
namespace {

// lstat does not follow a link, so a link to a private folder fails too; mode 0750 fails because
// 0750 & 077 is 050.
bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace

bool MakePrivateFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return false;
  // Makes the folders from the top down: `/a/b` gives `/a`, then `/a/b`. At the last part `slash`
  // is npos and substr takes the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // A file in a folder's place also gives EEXIST; the next mkdir or the final check then fails.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // The user's own folder made by hand for everyone to enter is closed.
  struct stat info {};
  if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
      (info.st_mode & 077) != 0) {
    chmod(folder.c_str(), 0700);
  }
  return IsPrivateFolder(folder);
}

bool WritePrivateFileAtomically(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  // A bare name has no folder to check and is refused; so is `/name`, whose folder comes out as an
  // empty string.
  if (slash == std::string::npos || !IsPrivateFolder(path.substr(0, slash))) return false;
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  // Flushed before the rename, so that after a crash the target's name does not stand for
  // unwritten bytes.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (written && closed && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

// A file already missing counts as removed.
bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

std::vector<std::string> FilesEndingIn(const std::string& folder, std::string_view suffix) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    // A name that is nothing but the suffix is left out.
    if (name.size() > suffix.size() && name.ends_with(suffix)) names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

FileLock::FileLock(const std::string& path) {
  // Another process may remove a lock file it found unheld between this
  // open and the lock; then the lock is on a file without a name, and the
  // file is opened again.
  for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    // LOCK_NB fails at once when another holds the lock, so the constructor does not wait.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return;
    }
    struct stat opened {};
    struct stat named {};
    // Device and inode together tell whether the path still names the file that was locked.
    if (fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      fd_ = fd;
    } else {
      close(fd);
    }
  }
}

FileLock::~FileLock() {
  // Closing the descriptor gives up the lock; the file itself stays.
  if (fd_ >= 0) close(fd_);
}

}  // namespace routelark
