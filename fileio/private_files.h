// SPDX-License-Identifier: Apache-2.0
// Files only their user may read, in a folder only that user may enter: the
// window's recovery copies of an unsaved form, and the locks that say a
// running window still owns its copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace routelark {

// Creates the folder, and any missing folder above it, for the user alone
// (0700). True when it then is a folder of the user's that no one else may
// enter (a link in its place, or someone else's folder, is refused).
bool MakePrivateFolder(const std::string& folder);

// Writes the bytes to a file in a private folder through a temporary file
// of mode 0600 in the same folder, which replaces the target only once
// everything is written and flushed; false on any failure, and nothing of
// the temporary file stays.
bool WritePrivateFileAtomically(const std::string& path, std::string_view bytes);

// Removes the file; true when it is gone.
bool RemoveFile(const std::string& path);

// The names of the folder's entries that end in `suffix`, sorted.
std::vector<std::string> FilesEndingIn(const std::string& folder, std::string_view suffix);

// An exclusive lock on a file (created 0600 when missing) for as long as the
// object lives, or until the process ends, however it ends.
class FileLock {
 public:
  // Takes the lock if no other process holds it; Held() says whether it did.
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace routelark
