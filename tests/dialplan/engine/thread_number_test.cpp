// SPDX-License-Identifier: Apache-2.0
// A thread's number reads as the text appended to it, kept in place or on
// the heap, through copies and moves either way.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dialplan/engine/thread_number.h"

namespace routelark::dialplan {
namespace {

TEST(ThreadNumberTest, ReadsAsItsAppendsThroughCopiesAndMoves) {
  // The fixed seed repeats the same operations, so a failing run and step can be found again.
  std::mt19937 random(7);
  for (int run = 0; run < 200; ++run) {
    // Numbers around the inline size, where a number moves to the heap.
    std::vector<ThreadNumber> numbers(3);
    // Plain strings go through the same operations and say what each number must read.
    std::vector<std::string> texts(3);
    for (int op = 0; op < 60; ++op) {
      const std::size_t a = random() % 3;
      const std::size_t b = random() % 3;
      switch (random() % 6) {
        case 0:
        case 1: {
          const char c = static_cast<char>('0' + random() % 10);
          numbers[a] += c;
          texts[a] += c;
          break;
        }
        case 2: {
          // Up to 8 characters, at times none, so appending an empty piece is covered and one
          // append can cross the inline size.
          const std::string piece(random() % 9, static_cast<char>('a' + random() % 26));
          numbers[a] += piece;
          texts[a] += piece;
          break;
        }
        case 3:
          // The two indexes may be equal, which covers assigning a number to itself.
          numbers[a] = numbers[b];
          texts[a] = texts[b];
          break;
        case 4:
          // Moving a number onto itself is left out. The source is then reset on both sides, as
          // nothing here relies on what a move leaves behind.
          if (a != b) {
            numbers[a] = std::move(numbers[b]);
            texts[a] = std::move(texts[b]);
            numbers[b] = ThreadNumber();
            texts[b].clear();
          }
          break;
        case 5: {
          // Goes through the move constructor, the copy constructor and move assignment, and must
          // end with the text it began with.
          ThreadNumber moved(std::move(numbers[a]));
          ThreadNumber copied(moved);
          numbers[a] = std::move(copied);
          break;
        }
      }
      // Checks all three numbers after each step, so a change that reaches another number through
      // shared storage shows at once.
      for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(numbers[i].View(), texts[i]) << "run " << run << " step " << op;
        for (std::size_t j = 0; j < 3; ++j) {
          ASSERT_EQ(numbers[i] == numbers[j], texts[i] == texts[j]);
        }
      }
    }
  }
}

TEST(ThreadNumberTest, KeepsItsTextAcrossTheInlineSize) {
  for (std::size_t size : {ThreadNumber::kInline - 1, ThreadNumber::kInline,
                           ThreadNumber::kInline + 1, 4 * ThreadNumber::kInline}) {
    ThreadNumber number;
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
      number += static_cast<char>('0' + i % 10);
      text += static_cast<char>('0' + i % 10);
    }
    EXPECT_EQ(number.Text(), text);
    const ThreadNumber copy = number;
    // The two extra characters take the sizes kInline - 1 and kInline past the inline size, while
    // the larger ones are already beyond it. The copy made before must keep the old text.
    number += "12";
    EXPECT_EQ(copy.View(), text);
    EXPECT_EQ(number.View(), text + "12");
    EXPECT_FALSE(copy == number);
  }
}

}  // namespace
}  // namespace routelark::dialplan
