// SPDX-License-Identifier: Apache-2.0
// What the window remembers between runs, in the per-user settings store:
// the configuration files opened or saved lately and the folder last used
// for each kind of file. Nothing else is kept, and none of it changes what a
// run writes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace routelark {

enum class FileKind { Configuration, Xml, Text };
inline constexpr int kFileKindCount = 3;
inline constexpr std::size_t kRememberedFileCount = 8;

struct RememberedPlaces {
  std::vector<std::string> recentFiles;  // absolute paths, newest first
  std::string folders[kFileKindCount];   // by FileKind; "" when none
  bool storable = false;                 // the store read cleanly and may be written
};

// Reads the store. One that is missing gives nothing; one that cannot be
// read or does not parse gives nothing and is never written.
RememberedPlaces LoadRememberedPlaces();
// Writes the places when they came from a store that may be written; a
// failed write (a read-only file) is let go without a word.
void StoreRememberedPlaces(const RememberedPlaces& places);

// The path made absolute against the current directory, without "." and
// ".." (no links resolved), and the folder that holds it.
std::string AbsolutePath(const std::string& path);
std::string FolderOf(const std::string& path);
// Whether the path names a folder.
bool IsFolder(const std::string& path);

}  // namespace routelark
