// Where a writer's bytes go. A writer runs twice over the same workspace:
// first into a sink that only counts, then straight into an output of
// exactly that size, so the output is allocated once and never moved.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "generate/workspace.h"

namespace routelark {

struct OutputSink {
  char* at = nullptr;  // where the next byte goes; nullptr: only count
  std::size_t size = 0;

  template <typename... Parts>
  void Add(const Parts&... parts) {
    if (at) {
      (Put(PartView(parts)), ...);
    } else {
      size += (PartView(parts).size() + ... + 0);
    }
  }

  void Put(std::string_view part) { at = CopyBytes(at, part.data(), part.size()); }
};

// Bytes past the end of the output that a writer may scribble on before
// they are cut off: an escaped byte is copied as a whole 8-byte table
// entry, of which only its entity is kept.
constexpr std::size_t kSinkSlack = 16;

// The decimal text of 0 to 10: the numbers of ports, profiles and user
// digit maps in the outputs.
constexpr std::string_view SmallNumberText(int number) {
  constexpr std::array<std::string_view, 11> kTexts = {"0", "1", "2", "3", "4", "5",
                                                       "6", "7", "8", "9", "10"};
  return kTexts[static_cast<std::size_t>(number)];
}

// The bytes that write(sink) writes, in one allocation.
template <typename Write>
std::string WriteMeasured(Write&& write) {
  OutputSink count;
  write(count);
  std::string bytes(count.size + kSinkSlack, '\0');
  OutputSink sink{bytes.data()};
  write(sink);
  bytes.resize(count.size);
  return bytes;
}

}  // namespace routelark
