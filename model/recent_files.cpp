// SPDX-License-Identifier: Apache-2.0
#include "model/recent_files.h"

#include <algorithm>

namespace routelark {

// Keeps the list newest first by removing the path before inserting it at the head, so a file
// opened again moves up instead of appearing twice.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, std::string_view path) {
  if (path.empty()) return list;
  list = WithoutFile(std::move(list), path);
  list.insert(list.begin(), std::string(path));
  // The entries cut are the oldest.
  if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
  return list;
}

std::vector<std::string> WithoutFile(std::vector<std::string> list, std::string_view path) {
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  return list;
}

}  // namespace routelark
