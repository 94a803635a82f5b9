// SPDX-License-Identifier: Apache-2.0
// Quoted texts cut to a readable length with a marker that says how much
// is left out; anything short enough passes through untouched.
#include <gtest/gtest.h>

#include "model/shortened_text.h"

namespace routelark {
namespace {

// Checks Shortened through a table of texts, limits and notes, and WithThousands, which groups the
// digits of a count as the marker shows them. A Case holds the text, how many characters to keep
// if it is cut, an optional addition to the marker and the expected result.
struct Case {
  std::string text;
  std::size_t limit;
  std::string_view note;
  std::string shown;
};

TEST(ShortenedTextTest, CutsOnlyWhatIsLongerThanTheLimitAndSaysHowMuchIsLeft) {
  const std::string x51(51, 'x');  // three bytes and room for the longest marker
  // A text may run a little over its limit before it is cut: with limit 3, 51 characters stay
  // whole, while 52 become three and a marker for the other 49. With limit 1,000, 1,048 characters
  // still stay whole.
  const Case cases[] = {
      {"", 3, "", ""},
      {"abc", 3, "", "abc"},
      {"abcd", 3, "", "abcd"},
      {x51, 3, "", x51},
      {x51 + "y", 3, "", "xxx... (49 more characters)"},
      {x51 + "y", 0, "", "... (52 more characters)"},
      {std::string(1'048, 'x'), 1'000, "", std::string(1'048, 'x')},
      {std::string(1'100, 'x'), 1'000, "", std::string(1'000, 'x') + "... (100 more characters)"},
      {"12" + std::string(20'000'000 - 2, '1'), 2, "; Copy Listing copies them all",
       "12... (19,999,998 more characters; Copy Listing copies them all)"},
      {"a\r\nb" + std::string(50, '\0'), 2, "", "a\r... (52 more characters)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shortened(c.text, c.limit, c.note), c.shown)
        << c.text.size() << " bytes, limit " << c.limit;
  }
}

TEST(ShortenedTextTest, GroupsThousands) {
  const std::pair<std::size_t, const char*> cases[] = {{0, "0"},
                                                       {999, "999"},
                                                       {1'000, "1,000"},
                                                       {19'999'000, "19,999,000"},
                                                       {123'456'789'012, "123,456,789,012"}};
  for (const auto& [n, shown] : cases) EXPECT_EQ(WithThousands(n), shown);
}

TEST(ShortenedTextTest, TheDefaultLimitKeepsEveryOrdinaryRuleWhole) {
  const std::string rule = "<**1:>(xxxxxxxxxx|1xxxxxxxxxx|011xx.)";
  EXPECT_EQ(Shortened(rule), rule);
  const std::string huge(kQuoteLimit * 10, '1');
  EXPECT_EQ(Shortened(huge).substr(0, kQuoteLimit), huge.substr(0, kQuoteLimit));
  EXPECT_LT(Shortened(huge).size(), kQuoteLimit + 50);
  // The marker takes no more room than the allowance over the limit, so a shortened text passes
  // through a second time unchanged.
  EXPECT_EQ(Shortened(Shortened(huge)), Shortened(huge)) << "never cut twice";
}

}  // namespace
}  // namespace routelark
