// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "generate/timestamp.h"
#include "generate/workspace.h"
#include "generate/xml_writer.h"

namespace routelark {
namespace {

using Fields = std::vector<std::string_view>;

// Checks the small text helpers of the generation: splitting lists and slot entries, dropping
// trailing separators, escaping and writing XML, and formatting a timestamp. Short inputs are
// listed beside their expected results. For long texts the escaping is compared with a plain loop
// over the bytes or with a text built up entity by entity, as there are too many combinations to
// list.
struct SplitCase {
  std::string_view text;
  Fields fields;
};

TEST(SplitList, VisitsTheNonEmptyFieldsUntrimmed) {
  const SplitCase cases[] = {
      {"", {}},
      {"|", {}},
      {"|||", {}},
      {"a", {"a"}},
      {"a||b|", {"a", "b"}},
      {"|a| b |", {"a", " b "}},
      {"5551234567||5559876543|", {"5551234567", "5559876543"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitList(c.text), c.fields) << "'" << c.text << "'";
}

TEST(DropTrailing, RemovesOnlyTheFinalRun) {
  const std::pair<std::string, std::string> cases[] = {
      {"(a|b|||", "(a|b"}, {"(a||b", "(a||b"}, {"|||", ""}, {"", ""}};
  // Copies each pair, because DropTrailing edits its argument in place and the table is const.
  for (auto [text, expected] : cases) {
    DropTrailing(text, '|');
    EXPECT_EQ(text, expected);
  }
}

struct SlotCase {
  std::string_view entry, slot, number;
};

// Text after a second equal sign is dropped: "3=123456789=9" gives slot 3 and number 123456789.
// Without an equal sign the whole entry is the slot and the number is empty.
TEST(SplitSlotEntry, TakesTheTextsAroundTheFirstTwoEqualSigns) {
  const SlotCase cases[] = {
      {"2=123456789", "2", "123456789"},
      {"3=123456789=9", "3", "123456789"},
      {"7", "7", ""},
      {"=5", "", "5"},
      {"4=", "4", ""},
  };
  for (const auto& c : cases) {
    const SlotEntry parts = SplitSlotEntry(c.entry);
    EXPECT_EQ(parts.slot, c.slot) << c.entry;
    EXPECT_EQ(parts.number, c.number) << c.entry;
  }
}

TEST(XmlEscape, EscapesTheFiveCharactersAndEntitiesAgain) {
  EXPECT_EQ(XmlEscape("(<00:$1>|0)"), "(&lt;00:$1&gt;|0)");
  EXPECT_EQ(XmlEscape("@@.'@'@@."), "@@.&apos;@&apos;@@.");
  EXPECT_EQ(XmlEscape("a\"b&c"), "a&quot;b&amp;c");
  EXPECT_EQ(XmlEscape("&lt;"), "&amp;lt;");
  EXPECT_EQ(XmlEscape(""), "");
}

// Long texts are escaped a word at a time: every markup character at every
// place of texts around the word size, alone, doubled, a word full of them
// and next to bytes one bit away from it, and bytes with the top bit set.
TEST(XmlEscape, EveryPlaceInLongTextsAsByteByByte) {
  // The reference result. It handles one byte at a time, so it does not depend on word size or
  // alignment.
  const auto byteByByte = [](std::string_view text) {
    std::string escaped;
    for (char c : text) {
      switch (c) {
        case '&':
          escaped += "&amp;";
          break;
        case '<':
          escaped += "&lt;";
          break;
        case '>':
          escaped += "&gt;";
          break;
        case '\'':
          escaped += "&apos;";
          break;
        case '"':
          escaped += "&quot;";
          break;
        default:
          escaped += c;
      }
    }
    return escaped;
  };
  for (std::size_t size = 1; size <= 80; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (std::string_view markup :
           {"&", "<", ">", "'", "\"", "<<", "&'", "=\xbc", "<&>'\"<>&x\"<"}) {
        std::string text(size, 'x');
        // The markup is cut where the text ends, which keeps the length at size: with size 3 and
        // at 2, "<<" puts in a single "<".
        text.replace(at, std::min(markup.size(), size - at), markup.substr(0, size - at));
        for (std::size_t k = 0; k < size; k += 7) text[k] = static_cast<char>(k % 2 ? '=' : '\x80');
        EXPECT_EQ(XmlEscape(text), byteByByte(text)) << size << " " << at << " " << markup;
      }
    }
  }
}

// The growth of a long text is added up in small counters: texts that hold
// nothing but the longest entity, far past where a counter would overflow.
TEST(XmlEscape, LongTextsOfMarkupOnly) {
  // Each apostrophe turns into six bytes, a growth of five, so 5000 of them add 25000 bytes.
  for (std::size_t size : {815, 816, 817, 5000}) {
    std::string expected;
    for (std::size_t i = 0; i < size; ++i) expected += "&apos;";
    EXPECT_EQ(XmlEscape(std::string(size, '\'')), expected) << size;
    std::string mixed;
    std::string mixedExpected;
    for (std::size_t i = 0; i < size; ++i) {
      // The three characters and their entities must stay in the same order, since both are picked
      // by i % 3. Their growth differs: five, four and three bytes.
      mixed += "\"&<"[i % 3];
      mixedExpected += std::array<std::string_view, 3>{"&quot;", "&amp;", "&lt;"}[i % 3];
    }
    EXPECT_EQ(XmlEscape(mixed), mixedExpected) << size;
  }
}

// The writers append to the same string, so the calls must come in document order. An empty value
// still gets its V element.
TEST(XmlLineWriters, WriteTheObjectAndParameterLines) {
  std::string out;
  XmlObjectStart(out, "SpeedDial.");
  XmlParameter(out, "DigitMap", "");
  XmlParameter(out, "V", "<&>");
  XmlObjectEnd(out);
  EXPECT_EQ(out,
            "  <O>\n    <N>SpeedDial.</N>\n"
            "    <P>\n      <N>DigitMap</N>\n      <V></V>\n    </P>\n"
            "    <P>\n      <N>V</N>\n      <V>&lt;&amp;&gt;</V>\n    </P>\n"
            "  </O>\n");
}

TEST(Timestamp, ComesFromTheBrokenDownTime) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so 113 and 7 mean August 2013.
  tm.tm_year = 113;
  tm.tm_mon = 7;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  tm.tm_wday = 1;
  const Timestamp when = TimestampFromTm(tm);
  EXPECT_EQ(StampText(when), "14:05:09     08/05/2013, Monday");
}

TEST(Timestamp, NamesEveryWeekdayAndPadsWithZeros) {
  const std::string_view names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
  for (int day = 0; day < 7; ++day) {
    // Here the month counts from 1, unlike tm_mon. The days run from 2 to 8, so the literal 0
    // before the day is right for all seven.
    EXPECT_EQ(StampText({2000, 1, 2 + day, 0, 0, 0, day}),
              "00:00:00     01/0" + std::to_string(2 + day) + "/2000, " + std::string(names[day]));
  }
}

}  // namespace
}  // namespace routelark
