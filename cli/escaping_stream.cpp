/*
 * Writes text on to another stream buffer with its control characters escaped. A last byte that
 * may begin a control character is held back until the next write shows what it belongs to.
 * EscapedTerminalOutput puts such buffers under the standard streams and takes them out again when
 * it ends.
 */
#include "cli/escaping_stream.h"

#include <unistd.h>

#include <iostream>

#include "model/escaped_text.h"

namespace routelark::cli {

// No further byte can complete a held one now, so it is escaped as it stands and written.
EscapingBuffer::~EscapingBuffer() {
  const std::string escaped = EscapedControls(held_);
  target_->sputn(escaped.data(), std::streamsize(escaped.size()));
  target_->pubsync();
}

EscapingBuffer::int_type EscapingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

std::streamsize EscapingBuffer::xsputn(const char* bytes, std::streamsize count) {
  held_.append(bytes, std::size_t(count));
  const bool hold = EndsInControlLead(held_);
  const std::string_view ready(held_.data(), held_.size() - (hold ? 1 : 0));
  const std::string escaped = EscapedControls(ready);
  target_->sputn(escaped.data(), std::streamsize(escaped.size()));
  held_.erase(0, ready.size());
  return count;
}

// A held byte stays held: its next byte decides how it is shown.
int EscapingBuffer::sync() { return target_->pubsync(); }

EscapedTerminalOutput::EscapedTerminalOutput()
    : oldError_(std::cerr.rdbuf()),
      oldOutput_(std::cout.rdbuf()),
      error_(oldError_),
      output_(oldOutput_),
      outputEscaped_(isatty(STDOUT_FILENO) == 1) {
  std::cerr.rdbuf(&error_);
  if (outputEscaped_) std::cout.rdbuf(&output_);
}

EscapedTerminalOutput::~EscapedTerminalOutput() {
  // Flushing must come before the old buffers return, and they must return before error_ and
  // output_ are destroyed, or the streams would point at dead buffers.
  std::cout.flush();
  std::cerr.flush();
  std::cerr.rdbuf(oldError_);
  std::cout.rdbuf(oldOutput_);
}

}  // namespace routelark::cli
