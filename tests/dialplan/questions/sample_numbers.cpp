// SPDX-License-Identifier: Apache-2.0
#include "tests/dialplan/questions/sample_numbers.h"

#include <string_view>
#include <vector>

namespace routelark::dialplan {

// Runs a compiled rule backwards, as it were: instead of reading keys it makes up a key at each
// match until the program accepts.
std::optional<std::string> SampleNumber(const Program& program, std::mt19937& random,
                                        std::size_t maxKeys) {
  constexpr std::string_view kKeypad = "0123456789*";
  std::string keys;
  int pc = program.start;
  // Ends a walk that circles without reaching Accept or the key limit.
  for (int steps = 0; steps < 1000; ++steps) {
    const Instruction& inst = program.code[static_cast<std::size_t>(pc)];
    switch (inst.op) {
      case Op::Accept:
        return keys;
      case Op::Fail:
        return std::nullopt;
      case Op::Split: {
        bool first = program.live[static_cast<std::size_t>(inst.next)];
        bool second = program.live[static_cast<std::size_t>(inst.alt)];
        // The coin decides only between two live ways; otherwise the walk takes the live one, as a
        // dead one could not reach a number.
        if (first && second) first = std::uniform_int_distribution<int>(0, 1)(random) == 0;
        pc = first ? inst.next : inst.alt;
        continue;
      }
      case Op::Match: {
        std::vector<char> allowed;
        for (char c : kKeypad) {
          if (inst.chars.test(static_cast<unsigned char>(c))) allowed.push_back(c);
        }
        // Tested before the append, so a result never exceeds maxKeys.
        if (allowed.empty() || keys.size() >= maxKeys) return std::nullopt;
        keys += allowed[std::uniform_int_distribution<std::size_t>(0, allowed.size() - 1)(random)];
        break;
      }
      // Other instructions take no key.
      default:
        break;
    }
    pc = inst.next;
  }
  return std::nullopt;
}

}  // namespace routelark::dialplan
