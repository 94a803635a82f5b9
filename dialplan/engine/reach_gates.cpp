// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/reach_gates.h"

#include <functional>

namespace routelark::dialplan {
namespace {

// Per step: its number among the steps that are not tones, -1 for a tone.
std::vector<int> Untoned(const Program& program) {
  // Steps Match, Tone, Accept get 0, -1, 1, so programs that differ only in their tones number the
  // other steps alike.
  std::vector<int> number(program.code.size(), -1);
  int next = 0;
  for (std::size_t at = 0; at < program.code.size(); ++at) {
    if (program.code[at].op != Op::Tone) number[at] = next++;
  }
  return number;
}

// Where a jump to `pc` lands among the untoned steps: past any tones.
int Landing(const Program& program, const std::vector<int>& number, int pc) {
  for (std::size_t passed = 0; pc >= 0 && static_cast<std::size_t>(pc) < program.code.size() &&
                               program.code[static_cast<std::size_t>(pc)].op == Op::Tone;
       ++passed) {
    // More hops than there are steps means the tones form a loop, which would otherwise be
    // followed forever.
    if (passed > program.code.size()) return -2;  // tones that lead to each other
    pc = program.code[static_cast<std::size_t>(pc)].next;
  }
  // A negative target such as -1, no successor, is passed through, and one past the code gives -3,
  // so neither can equal a step number.
  if (pc < 0 || static_cast<std::size_t>(pc) >= program.code.size()) return pc < 0 ? pc : -3;
  return number[static_cast<std::size_t>(pc)];
}

}  // namespace

// Compares the programs as if their Tone steps were taken out: the text, choices and live flag of
// a tone are ignored. The other steps must stand in the same order, so equal behaviour in another
// layout still counts as different.
bool SameBesidesTones(const Program& a, const Program& b) {
  // The cheap comparisons come first, and equal counts of places and lists let the loops below
  // index both programs with one number.
  if (a.firstKeys != b.firstKeys || a.lastKeys != b.lastKeys || a.choices != b.choices ||
      a.places.size() != b.places.size() || a.lists.size() != b.lists.size()) {
    return false;
  }
  const std::vector<int> na = Untoned(a), nb = Untoned(b);
  // Raw targets cannot be compared, as a tone shifts what follows. With Match, Tone, Accept
  // against Match, Accept, the Match leads to step 2 through the tone in one and to step 1 in the
  // other, yet both land on number 1.
  auto same = [&](int x, int y) { return Landing(a, na, x) == Landing(b, nb, y); };
  if (!same(a.start, b.start)) return false;
  std::vector<int> stepsA, stepsB;
  for (std::size_t at = 0; at < a.code.size(); ++at) {
    if (na[at] >= 0) stepsA.push_back(static_cast<int>(at));
  }
  for (std::size_t at = 0; at < b.code.size(); ++at) {
    if (nb[at] >= 0) stepsB.push_back(static_cast<int>(at));
  }
  if (stepsA.size() != stepsB.size()) return false;
  for (std::size_t i = 0; i < stepsA.size(); ++i) {
    const auto pa = static_cast<std::size_t>(stepsA[i]), pb = static_cast<std::size_t>(stepsB[i]);
    const Instruction& x = a.code[pa];
    const Instruction& y = b.code[pb];
    // Texts are compared by content, not by textFrom, because the texts of tones move the offsets
    // of later ones. Lists and places are compared by number, which tones do not affect.
    if (x.op != y.op || x.literal != y.literal || x.copy != y.copy || x.chars != y.chars ||
        a.TextOf(x) != b.TextOf(y) || x.seconds != y.seconds || x.choices != y.choices ||
        x.list != y.list || x.index != y.index || x.place != y.place || a.live[pa] != b.live[pb] ||
        !same(x.next, y.next) || !same(x.alt, y.alt)) {
      return false;
    }
  }
  for (std::size_t l = 0; l < a.lists.size(); ++l) {
    const WayList& x = a.lists[l];
    const WayList& y = b.lists[l];
    if (!same(x.entry, y.entry) || x.entries.size() != y.entries.size()) return false;
    for (std::size_t e = 0; e < x.entries.size(); ++e) {
      if (!same(x.entries[e], y.entries[e])) return false;
    }
  }
  for (std::size_t p = 0; p < a.places.size(); ++p) {
    const Place& x = a.places[p];
    const Place& y = b.places[p];
    if (x.parent != y.parent || x.depth != y.depth || x.place.label != y.place.label ||
        x.place.position != y.place.position || x.place.end != y.place.end ||
        x.place.text != y.place.text) {
      return false;
    }
  }
  return true;
}

std::uint64_t GatedParts::HashOf(const WayClassTable* table, std::size_t keys, std::int32_t wait,
                                 std::span<const LiveBlock> blocks) {
  // The shapes are not part of the hash, so parts that differ only in them share an entry and Find
  // tells them apart. Going through uint32 keeps a negative wait from filling the upper bits with
  // ones.
  std::uint64_t hash = Mixed(reinterpret_cast<std::uintptr_t>(table) ^ keys << 48 ^
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(wait)) << 40);
  for (const LiveBlock& b : blocks) {
    hash = Mixed(hash ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(b.id)) << 32 ^
                         static_cast<std::uint32_t>(b.literals)));
  }
  return hash;
}

// The blocks must come in the same order as in the stored part, and `shapes` needs a non-null
// entry for each block. Several parts may match, and all are returned.
std::vector<const GatedPart*> GatedParts::Find(
    const WayClassTable* table, std::size_t keys, std::int32_t wait,
    std::span<const LiveBlock> blocks, std::span<const std::vector<int>* const> shapes) const {
  std::vector<const GatedPart*> found;
  const auto at = byHash.find(HashOf(table, keys, wait, blocks));
  if (at == byHash.end()) return found;
  for (std::size_t index : at->second) {
    const GatedPart& part = parts[index];
    // Different keys can share a hash, so each field is checked again; the size test also keeps
    // the loop below within part.blocks.
    if (part.table != table || part.typed.size() != keys || part.wait != wait ||
        part.blocks.size() != blocks.size()) {
      continue;
    }
    bool same = true;
    for (std::size_t i = 0; i < blocks.size() && same; ++i) {
      same = part.blocks[i].id == blocks[i].id && part.blocks[i].literals == blocks[i].literals &&
             part.shapes[i] == *shapes[i];
    }
    if (same) found.push_back(&part);
  }
  return found;
}

void GatedParts::Add(GatedPart&& part) {
  // The hash is taken before the part is moved away, and parts.size() is the index the part is
  // about to get. Duplicates are not looked for.
  byHash[HashOf(part.table, part.typed.size(), part.wait, part.blocks)].push_back(parts.size());
  parts.push_back(std::move(part));
}

}  // namespace routelark::dialplan
