// SPDX-License-Identifier: Apache-2.0
// The number a thread has written so far. Threads are copied at every
// split and every step they rest at, and nearly every number is short: a
// number of up to kInline characters is kept in place, so that copying a
// thread copies a few words and allocates nothing; a longer one is kept
// on the heap.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace routelark::dialplan {

class ThreadNumber {
 public:
  static constexpr std::size_t kInline = 24;

  ThreadNumber() = default;
  ThreadNumber(const ThreadNumber& other) : size_(other.size_) {
    if (other.long_) [[unlikely]] {
      CopyLong(other);
    } else {
      std::memcpy(inline_, other.inline_, kInline);
    }
  }
  // A move copies the inline characters whether or not they are in use:
  // cheaper than asking.
  ThreadNumber(ThreadNumber&& other) noexcept : size_(other.size_), long_(std::move(other.long_)) {
    std::memcpy(inline_, other.inline_, kInline);
    other.size_ = 0;
  }
  ThreadNumber& operator=(const ThreadNumber& other) {
    if (this != &other) *this = ThreadNumber(other);
    return *this;
  }
  ThreadNumber& operator=(ThreadNumber&& other) noexcept {
    if (this == &other) return *this;
    size_ = other.size_;
    long_ = std::move(other.long_);
    std::memcpy(inline_, other.inline_, kInline);
    other.size_ = 0;
    return *this;
  }
  ~ThreadNumber() = default;

  std::string_view View() const {
    return long_ ? std::string_view(*long_) : std::string_view(inline_, size_);
  }
  std::string Text() const { return std::string(View()); }
  void clear() {
    size_ = 0;
    long_.reset();
  }

  ThreadNumber& operator+=(std::string_view text) {
    if (!long_ && size_ + text.size() <= kInline) [[likely]] {
      if (!text.empty()) std::memcpy(inline_ + size_, text.data(), text.size());
      size_ += text.size();
    } else {
      AppendLong(text);
    }
    return *this;
  }
  ThreadNumber& operator+=(char c) {
    if (!long_ && size_ < kInline) [[likely]] {
      inline_[size_++] = c;
    } else {
      AppendLong(std::string_view(&c, 1));
    }
    return *this;
  }

  bool operator==(const ThreadNumber& other) const {
    return size_ == other.size_ && View() == other.View();
  }

 private:
  void CopyLong(const ThreadNumber& other);
  void AppendLong(std::string_view text);

  std::size_t size_ = 0;
  char inline_[kInline] = {};
  std::unique_ptr<std::string> long_;  // the whole number, once longer than kInline
};

}  // namespace routelark::dialplan
