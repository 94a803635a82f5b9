// SPDX-License-Identifier: Apache-2.0
// The warning lines of one run, kept end to end in one text: adding a line
// appends its pieces in place, and reading gives each line as a view.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "generate/text_append.h"

namespace routelark {

class WarningList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const WarningList* list, std::size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const WarningList* list_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  WarningList() = default;
  WarningList(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) Add(line);
  }

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t index) const {
    const std::size_t from = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(from, ends_[index] - from);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, ends_.size()}; }

  // Appends one line made of the pieces, which must not lie inside the list.
  template <typename... Pieces>
  void Add(const Pieces&... pieces) {
    Append(text_, pieces...);
    ends_.push_back(text_.size());
  }

  bool operator==(const WarningList& other) const {
    return ends_ == other.ends_ && text_ == other.text_;
  }
  bool operator==(const std::vector<std::string>& lines) const {
    if (lines.size() != size()) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] != (*this)[i]) return false;
    }
    return true;
  }

 private:
  std::string text_;               // every line, end to end
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

}  // namespace routelark
