// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/thread_number.h"

namespace routelark::dialplan {

// The caller has checked that `other.long_` is set and copied size_.
void ThreadNumber::CopyLong(const ThreadNumber& other) {
  long_ = std::make_unique<std::string>(*other.long_);
}

void ThreadNumber::AppendLong(std::string_view text) {
  // Characters held inline move over first, as View() reads only the heap string once it exists.
  if (!long_) long_ = std::make_unique<std::string>(inline_, size_);
  long_->append(text);
  size_ += text.size();
}

}  // namespace routelark::dialplan
