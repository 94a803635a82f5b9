// SPDX-License-Identifier: Apache-2.0
// Where the writers' bytes go. A writer is a function of a sink that adds
// its parts to it; WriteMeasured runs it twice over the same workspace,
// first into a sink that only counts, then straight into an output of
// exactly that size. What it guarantees: the output is allocated once and
// never moved, and holds exactly the parts added, in order, the markup
// characters of the AddEscaped ones as entities. A writer must add the same
// parts on both runs. This is the one place that cares how fast bytes are
// written: the outputs of a large configuration run to tens of kilobytes,
// most of them escaped for XML.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "generate/text_append.h"

namespace routelark {

class OutputSink {
 public:
  template <typename... Parts>
  void Add(const Parts&... parts) {
    if (at_) {
      ((at_ = CopyBytes(at_, PartView(parts).data(), PartView(parts).size())), ...);
    } else {
      size_ += (PartView(parts).size() + ... + 0);
    }
  }

  // "&" first, then "<", ">", "'" and the quotation mark as entities.
  void AddEscaped(std::string_view text);

 private:
  template <typename Write>
  friend std::string WriteMeasured(Write&& write);

  // Bytes past the end of the output that the writing run may scribble on
  // before they are cut off: an escaped byte is copied as a whole 8-byte
  // table entry, of which only its entity is kept.
  static constexpr std::size_t kSlack = 16;

  char* at_ = nullptr;  // where the next byte goes; nullptr: only count
  std::size_t size_ = 0;
};

// The bytes that write(sink) writes, in one allocation.
template <typename Write>
std::string WriteMeasured(Write&& write) {
  OutputSink count;
  write(count);
  std::string bytes(count.size_ + OutputSink::kSlack, '\0');
  OutputSink sink;
  sink.at_ = bytes.data();
  write(sink);
  bytes.resize(count.size_);
  return bytes;
}

// The decimal text of 0 to 10: the numbers of ports, profiles and user
// digit maps in the outputs.
constexpr std::string_view SmallNumberText(int number) {
  constexpr std::array<std::string_view, 11> kTexts = {"0", "1", "2", "3", "4", "5",
                                                       "6", "7", "8", "9", "10"};
  return kTexts[static_cast<std::size_t>(number)];
}

}  // namespace routelark
