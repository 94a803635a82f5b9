// Where a writer's bytes go. A writer runs twice over the same workspace:
// first into a sink that only counts, then into an output reserved to
// exactly that size, so the output is allocated once and never moved.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "generate/workspace.h"

namespace routelark {

struct OutputSink {
  std::string* out = nullptr;  // nullptr: only count
  std::size_t size = 0;

  template <typename... Parts>
  void Add(const Parts&... parts) {
    if (out) {
      (out->append(PartView(parts)), ...);
    } else {
      size += (PartView(parts).size() + ... + 0);
    }
  }
};

// The decimal text of 0 to 10: the numbers of ports, profiles and user
// digit maps in the outputs.
constexpr std::string_view SmallNumberText(int number) {
  constexpr std::array<std::string_view, 11> kTexts = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  return kTexts[static_cast<std::size_t>(number)];
}

// The bytes that write(sink) writes, in one allocation.
template <typename Write>
std::string WriteMeasured(Write&& write) {
  OutputSink count;
  write(count);
  std::string bytes;
  bytes.reserve(count.size);
  OutputSink sink{&bytes};
  write(sink);
  return bytes;
}

}  // namespace routelark
