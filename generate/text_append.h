// SPDX-License-Identifier: Apache-2.0
// Appending pieces of any string kind to a text: the text's length grows
// once for all of them, and each piece is copied straight into place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace routelark {

// A part of a text as a view; a string literal's length is known without
// counting.
template <std::size_t N>
constexpr std::string_view PartView(const char (&literal)[N]) {
  return {literal, N - 1};
}
constexpr std::string_view PartView(std::string_view text) { return text; }

// Copies n bytes and returns the end of the copy. The short copies that
// rules and writers make all the time are a few loads and stores, which
// may overlap, instead of a library call.
inline char* CopyBytes(char* to, const char* from, std::size_t n) {
  const auto overlapping = [&](auto word) {
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
    std::memcpy(&word, from + n - sizeof word, sizeof word);
    std::memcpy(to + n - sizeof word, &word, sizeof word);
  };
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    overlapping(std::uint64_t{});
  } else if (n >= 4) {
    overlapping(std::uint32_t{});
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
  return to + n;
}

// Appends texts of any string kind to `text`, growing it at most once. No
// part may lie inside `text` itself; char arrays must be string literals.
// A single part goes through the string's own append; more are copied into
// the text once it has its new length.
template <typename... Parts>
void Append(std::string& text, const Parts&... parts) {
  if constexpr (sizeof...(Parts) == 1) {
    text.append(PartView(parts)...);
  } else {
    const std::size_t from = text.size();
    const std::size_t size = (from + ... + PartView(parts).size());
    if (size > text.capacity()) text.reserve(std::max(size, 2 * text.capacity()));
    text.resize(size);
    char* at = text.data() + from;
    ((at = CopyBytes(at, PartView(parts).data(), PartView(parts).size())), ...);
  }
}

// The length of the parts once joined: where the part after them starts,
// so that a span inside a piece is placed by the parts before it.
template <typename... Parts>
constexpr std::size_t JoinedLength(const Parts&... parts) {
  return (PartView(parts).size() + ... + 0);
}

// Joins texts of any string kind into one new text.
template <typename... Parts>
std::string Concat(const Parts&... parts) {
  std::string text;
  Append(text, parts...);
  return text;
}

}  // namespace routelark
