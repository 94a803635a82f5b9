// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/note_text.h"

#include <string>

#include "model/escaped_text.h"

namespace routelark::ui {

// Runs are counted in the escaped text, so the characters an escape adds count too.
QString NoteText(std::string_view bytes) {
  const std::string escaped = EscapedControls(bytes);
  QString text;
  text.reserve(qsizetype(escaped.size()));
  int run = 0;
  for (char c : escaped) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    run = blank ? 0 : run + 1;
    // Checked before appending: the 41st character gets the break before it and starts the next
    // run at 1, while a run of exactly 40 gets none.
    if (run > kLongestUnbrokenRun) {
      text += QChar(0x200b);
      run = 1;
    }
    text += QChar::fromLatin1(c);
  }
  return text;
}

}  // namespace routelark::ui
