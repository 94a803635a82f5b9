// What routelark-gen says on standard error, and on standard output when
// that is a terminal, quotes texts from the user's files: their control
// characters are shown escaped, so that a file cannot send escape sequences
// to the terminal. Output into a file or a pipe stays byte for byte.
#pragma once

#include <streambuf>
#include <string>

namespace routelark::cli {

class EscapingBuffer : public std::streambuf {
 public:
  explicit EscapingBuffer(std::streambuf* target) : target_(target) {}
  ~EscapingBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* target_;
  std::string held_;  // the first byte of a control character, until the next comes
};

// Escapes std::cerr, and std::cout when it is a terminal, while it lives.
class EscapedTerminalOutput {
 public:
  EscapedTerminalOutput();
  ~EscapedTerminalOutput();
  EscapedTerminalOutput(const EscapedTerminalOutput&) = delete;
  EscapedTerminalOutput& operator=(const EscapedTerminalOutput&) = delete;

 private:
  std::streambuf* oldError_;
  std::streambuf* oldOutput_;
  EscapingBuffer error_;
  EscapingBuffer output_;
  bool outputEscaped_;
};

}  // namespace routelark::cli
