// SPDX-License-Identifier: Apache-2.0
// Control characters from a file are shown escaped; every other byte, the
// line ends and UTF-8 text among them, stays as it is.
#include <gtest/gtest.h>

#include "model/escaped_text.h"

namespace routelark {
namespace {

TEST(EscapedTextTest, ShowsControlCharactersAndKeepsTheRest) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"a\tb\r\nc", "a\tb\r\nc"},
      {"\x1b[2J\x1b]0;pwned\x07x", "\\x1b[2J\\x1b]0;pwned\\x07x"},
      {std::string("\0\x08\x7f", 3), "\\x00\\x08\\x7f"},
      {"\xc2\x9b"
       "31m \xc2\x80",
       "\\xc2\\x9b31m \\xc2\\x80"},  // C1 controls in UTF-8
      {"\xc2\xa0 \xe2\x82\xac \xe9 \xc2",
       "\xc2\xa0 \xe2\x82\xac \xe9 \xc2"},  // text, a Latin-1 byte
  };
  for (const auto& c : cases) EXPECT_EQ(EscapedControls(c.text), c.shown) << c.text;
  EXPECT_TRUE(EndsInControlLead("a\xc2"));
  EXPECT_FALSE(EndsInControlLead("a\xc2\x9b"));
}

}  // namespace
}  // namespace routelark
