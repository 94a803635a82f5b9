// SPDX-License-Identifier: Apache-2.0
// The classes of ways of digit maps (threads.h) as numbered states: a
// class is stored once, its literals counted from its least thread, and
// stepped once per class of keys, and once for all keys that the same of
// its threads take; so is a block, the live classes of one rule. Dialing a map is then a list of
// block numbers with their literal offsets. Stepping a block gives what PressKey gives for the same
// threads: every class is stepped as StepWays steps it, the classes of the
// rule that come to go on alike are merged the same way, and where
// StepWays would have joined the rule's ways into one class it is asked
// itself.
//
// A class is known by the steps its threads can still come to, not by its
// rule: where rules of one map or of several end in the same steps (as
// `**3(Mvg3)` and `**4{t=di2}(Mvg4)` do once their prefixes are dialed),
// their classes, blocks and moves are one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialplan/engine/dialing.h"

namespace routelark::dialplan {

// A 64-bit number well spread over its bits, for the tables' hashes.
inline std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

struct WayClass {
  int frame = 0;   // the program its threads' steps are numbered in (WayClassTable::programs)
  int region = 0;  // the end of that program that its threads stand in
  int shape = 0;   // classes of one rule with one shape go on alike (merged when they meet)
  RuleState state = RuleState::PM;
  bool together = false;
  bool takesHash = false;  // some thread takes "#"
  bool takesMore = false;  // some thread can take another key
  int accepting = -1;      // the thread at an Accept step, -1 none
  int acceptLiterals = 0;  // its literals and timer
  int acceptTimer = -1;
  int mostLiterals = 0;         // of any thread
  std::vector<Thread> threads;  // literals from the least; no numbers, tones or choices
  std::vector<Pick> picks;
};

// A class in dialing: its number and what its literals are counted from.
struct LiveClass {
  std::int32_t id = 0;
  std::int32_t literals = 0;
  bool operator==(const LiveClass&) const = default;
};

// The live classes of one rule as one numbered state, with what dialing
// asks of them together.
struct WayBlock {
  std::uint32_t begin = 0, count = 0;              // its classes, literals from the block's least
  std::uint32_t acceptBegin = 0, acceptCount = 0;  // of those, the ones at an Accept step
  bool allExact = true;                            // every class an exact match
  bool hashTaken = false;                          // a partly matched class takes "#"
  int best = -1;  // the class that wins if dialing ends now (the first of the best), -1 none
  int bestExact = 0, bestLiterals = 0, bestTimer = -1;
  int mostLiterals = 0;  // of any thread
};

// A block in dialing: its number, what its literals are counted from and
// the map's rule it is the classes of.
struct LiveBlock {
  std::int32_t id = 0;
  std::int32_t literals = 0;
  std::int32_t rule = 0;
};

struct WayClassTable {
  explicit WayClassTable(std::span<const char> keys);

  // The table's numbers for the rules of `map`, which must outlive the
  // table; the classes of rules that end alike are shared.
  std::vector<int> AddRules(const CompiledMap& map);
  // The number of a class of the rule numbered `frame`, its threads and
  // picks as dialing has them.
  LiveClass Intern(int frame, bool together, std::span<const Thread> threads,
                   std::span<const Pick> picks);
  const WayClass& operator[](LiveClass c) const { return classes[static_cast<std::size_t>(c.id)]; }

  // The block of `live`, classes of one rule.
  LiveBlock InternBlock(std::span<const LiveClass> live);
  // The blocks that `live` becomes after key number `key`, written to
  // `out` (room for as many as `live`); returns how many. Asked for every
  // state and key: kept here to be inlined.
  std::size_t StepBlocks(std::span<const LiveBlock> live, std::size_t key, LiveBlock* out) {
    LiveBlock* to = out;
    for (LiveBlock b : live) {
      LiveBlock move = blockMoves_[static_cast<std::size_t>(b.id) * keys.size() + key];
      if (move.id == -2) move = FirstMove(b, key);
      if (move.id >= 0) *to++ = {move.id, move.literals + b.literals, b.rule};
    }
    return static_cast<std::size_t>(to - out);
  }
  const WayBlock& operator[](LiveBlock b) const { return blocks[static_cast<std::size_t>(b.id)]; }
  // The classes of block `b`, their literals counted from its own.
  std::span<const LiveClass> ClassesIn(LiveBlock b) const {
    const WayBlock& block = (*this)[b];
    return {blockClasses_.data() + block.begin, block.count};
  }
  // Where in ClassesIn(b) the classes at an Accept step stand, in order.
  std::span<const std::uint32_t> AcceptingIn(LiveBlock b) const {
    const WayBlock& block = (*this)[b];
    return {blockAccepting_.data() + block.acceptBegin, block.acceptCount};
  }

  std::vector<const Program*> programs;
  std::vector<char> keys;
  std::vector<WayClass> classes;
  std::vector<WayBlock> blocks;

 private:
  std::vector<LiveClass> blockClasses_;
  std::vector<std::uint32_t> blockAccepting_;
  std::vector<std::uint32_t> blockSlots_ = std::vector<std::uint32_t>(256, 0);  // block + 1, 0 free
  std::vector<std::uint64_t> blockHashes_;                                      // per block
  std::vector<LiveBlock> blockMoves_;  // per block and key: id -1 dies, -2 not yet known
  std::vector<LiveClass> blockNext_;

  struct Move {
    std::uint32_t begin = 0, end = 0;
    std::uint32_t steps = 0;  // steps StepWays settled through, at most kMostStepsPerKey + 1
    bool known = false;
    bool joined = false;  // StepWays joined the class's ways into one
  };
  const Move& MoveOf(std::int32_t id, std::size_t key);
  // A rule's classes after a key: how many, and the keys that move them
  // all alike (as Alike).
  struct Stepped {
    std::uint64_t alike = 0;
    std::size_t count = 0;
  };
  Stepped StepRule(std::span<const LiveClass> classes, std::size_t key,
                   std::vector<LiveClass>& out);
  Stepped AskStepWays(std::span<const LiveClass> classes, std::size_t key,
                      std::vector<LiveClass>& out, Stepped stepped);
  void Merge(LiveClass& into, LiveClass other);
  void AskStepWays(std::span<const LiveClass> classes, std::size_t key,
                   std::vector<LiveClass>& out);
  LiveBlock FirstMove(LiveBlock b, std::size_t key);  // the move of a block not yet stepped
  int Materialise(std::span<const LiveClass> classes, WayThreads& into) const;
  void InternAll(int frame, const WayThreads& ways, std::vector<LiveClass>& out);
  int RegionOf(int frame, int pc);
  std::size_t SameEnd(int a, int b);

  // Per program: fingerprints of its steps below each step, and per step
  // where the steps that threads there can come to end (RegionOf).
  struct Ends {
    std::vector<std::uint64_t> hashes;
    std::vector<int> closedTo;
  };
  std::vector<Ends> ends_;
  // The keys (as bits of their numbers) that the step at `pc` takes.
  std::uint64_t Takes(const Program& program, int pc) const;
  // Per class and key: the keys it goes on alike with (itself among them).
  // Stepping uses a key only through the Match steps that take it, and a
  // class's threads stand at the same steps whatever it was reached by, so
  // that a key taken by the same of its threads as another moves it alike,
  // and a block alike where every class of it does. Where there are more
  // keys than bits, none but the key itself (Alike gives 0).
  std::vector<std::uint64_t> alike_;
  std::uint64_t Alike(std::int32_t id, std::size_t key) const {
    return keys.size() > 64 ? 0 : alike_[static_cast<std::size_t>(id) * keys.size() + key];
  }
  // The first steps of programs that classes have stood in, each numbered once.
  struct Region {
    int frame = 0;
    std::size_t length = 0;
  };
  std::vector<Region> regions_;
  std::unordered_map<std::uint64_t, std::vector<int>> regionsByHash_;
  std::unordered_map<std::uint64_t, int> regionAt_;         // frame << 32 | length: its region
  std::unordered_map<std::uint64_t, std::size_t> sameEnd_;  // a << 32 | b: first steps alike

  std::vector<std::uint32_t> classSlots_ = std::vector<std::uint32_t>(256, 0);  // class + 1, 0 free
  std::vector<std::uint64_t> classHashes_;                                      // per class
  std::unordered_map<std::string, int> shapes_;
  std::vector<Move> moves_;   // per class and key
  std::vector<int> shapeOf_;  // per class: its shape, apart for the merge's sake
  std::vector<LiveClass> moved_;
  std::vector<LiveClass> stepped_;
  std::vector<Thread> merged_;
  std::vector<Pick> picks_;
  std::vector<unsigned> shapeRound_;  // per shape: the last merge that met it
  std::vector<std::size_t> shapeAt_;  // per shape: where it stands in that merge
  unsigned round_ = 0;
  ThreadScratch scratch_;
  WayThreads from_, to_;
  std::string text_;
  std::vector<int> pcs_;  // the steps of a class being interned
};

}  // namespace routelark::dialplan
