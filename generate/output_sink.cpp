// SPDX-License-Identifier: Apache-2.0
#include "generate/output_sink.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace routelark {

namespace {

// What each byte becomes: itself, or the entity of a markup character. The
// bytes are padded to eight so that writing one is a single 8-byte copy.
struct alignas(16) Escaped {
  char bytes[8];
  std::uint8_t length;
};
constexpr std::array<Escaped, 256> kEscaped = [] {
  std::array<Escaped, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = {{static_cast<char>(c)}, 1};
  const auto entity = [&table](unsigned char c, std::string_view text) {
    table[c] = {};
    std::copy(text.begin(), text.end(), table[c].bytes);
    table[c].length = static_cast<std::uint8_t>(text.size());
  };
  entity('&', "&amp;");
  entity('<', "&lt;");
  entity('>', "&gt;");
  entity('\'', "&apos;");
  entity('"', "&quot;");
  return table;
}();

// The top bit of each byte of the word that is a markup character, exactly:
// a byte equal to c turns zero under the XOR, and only a zero byte keeps its
// top bit clear once its low seven bits are added to 0x7F.
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7Fu;
constexpr std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (kEveryByte * c);
  return ~(((x & kLowSeven) + kLowSeven) | x | kLowSeven);
}
// '&' and '\'' differ only in the lowest bit, '<' and '>' only in the
// second, and no other byte turns into either pair's higher one once that
// bit is set: three comparisons find all five.
constexpr std::uint64_t MarkupBytes(std::uint64_t word) {
  return BytesEqualTo(word, '"') | BytesEqualTo(word | kEveryByte, '\'') |
         BytesEqualTo(word | (kEveryByte * 2), '>');
}
static_assert(MarkupBytes(0x2020202020202020u) == 0);
static_assert(MarkupBytes(0x203C202020202620u) == 0x0080000000008000u);
static_assert(
    [] {
      for (unsigned c = 0; c < 256; ++c) {
        if ((MarkupBytes(c) != 0) != (kEscaped[c].length > 1)) return false;
      }
      return true;
    }(),
    "the markup bytes are exactly those with an entity");

// Sixteen bytes compared at once where the compiler has vector registers;
// each byte of the result is all ones for a markup character.
using Block = unsigned char __attribute__((vector_size(16)));
Block MarkupBlock(Block bytes) {
  return reinterpret_cast<Block>((bytes == '"') | ((bytes | 1) == '\'') | ((bytes | 2) == '>'));
}

// How many bytes escaping adds to the text: each entity's length less the
// one byte it replaces, added up sixteen bytes at a time.
std::size_t EscapingGrowth(std::string_view text) {
  // Growths add up in a byte lane without overflowing: 51 * 5 < 256.
  constexpr int kBlocksPerSum = 51;
  std::size_t growth = 0;
  std::size_t i = 0;
  while (i + sizeof(Block) <= text.size()) {
    Block sum{};
    for (int n = 0; n < kBlocksPerSum && i + sizeof(Block) <= text.size(); ++n) {
      Block bytes;
      std::memcpy(&bytes, text.data() + i, sizeof bytes);
      i += sizeof bytes;
      sum += (reinterpret_cast<Block>(bytes == '&') & 4) |
             (reinterpret_cast<Block>((bytes | 2) == '>') & 3) |
             (reinterpret_cast<Block>((bytes == '"') | (bytes == '\'')) & 5);
    }
    for (std::size_t k = 0; k < sizeof(Block); ++k) growth += sum[k];
  }
  for (; i < text.size(); ++i) growth += kEscaped[static_cast<unsigned char>(text[i])].length - 1u;
  return growth;
}

// The text with the markup characters as entities. Counting adds up the
// growth; writing goes a word at a time. A word is stored whole, and where
// it holds markup, only the bytes before each markup character are kept of
// it before the entity follows, so the work per word is one step per markup
// character, not one per byte. Stores of whole words and of whole 8-byte
// entities may reach 7 bytes past the bytes kept: the slack holds them.
}  // namespace

void OutputSink::AddEscaped(std::string_view text) {
  if (!at_) {
    size_ += text.size() + EscapingGrowth(text);
    return;
  }
  static_assert(kSlack >= sizeof(Escaped::bytes) - 1);
  char* at = at_;
  const auto put = [&at](char c) {
    const Escaped& escaped = kEscaped[static_cast<unsigned char>(c)];
    std::memcpy(at, escaped.bytes, sizeof escaped.bytes);
    at += escaped.length;
  };
  // The word at `source`, whose markup bytes have their top bit in `markup`.
  const auto putWord = [&at, &put](const char* source, std::uint64_t word, std::uint64_t markup) {
    unsigned from = 0;  // the first byte of `word` not yet written
    while (markup != 0) {
      const unsigned k = static_cast<unsigned>(std::countr_zero(markup)) / 8;
      const std::uint64_t rest = word >> (8 * from);
      std::memcpy(at, &rest, sizeof rest);
      at += k - from;
      put(source[k]);
      from = k + 1;
      markup &= markup - 1;
    }
    if (from < 8) {
      const std::uint64_t rest = word >> (8 * from);
      std::memcpy(at, &rest, sizeof rest);
      at += 8 - from;
    }
  };
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    for (; i + 16 <= text.size(); i += 16) {
      Block bytes;
      std::memcpy(&bytes, text.data() + i, sizeof bytes);
      const Block markup = MarkupBlock(bytes);
      std::uint64_t words[2];
      std::uint64_t marks[2];
      std::memcpy(words, &bytes, sizeof words);
      std::memcpy(marks, &markup, sizeof marks);
      putWord(text.data() + i, words[0], marks[0] & kTopBits);
      putWord(text.data() + i + 8, words[1], marks[1] & kTopBits);
    }
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      putWord(text.data() + i, word, MarkupBytes(word));
    }
  }
  for (; i < text.size(); ++i) put(text[i]);
  at_ = at;
}

}  // namespace routelark
