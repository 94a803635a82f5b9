// SPDX-License-Identifier: Apache-2.0
// Runs a program over keys. All ways of matching are followed at once as
// threads; where two meet, one is kept: in a digit map the one with more
// literal characters (the better-specified match), in a route the one
// written first. In a digit map the ways through a rule's lists compete as
// rules of their own, so their threads are kept apart in classes, and
// only while they can still end differently.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/program.h"
#include "dialplan/engine/thread_number.h"

namespace routelark::dialplan {

struct Thread {
  int pc = 0;
  int literals = 0;       // keys matched by literal characters so far
  ThreadNumber number{};  // the rewritten number so far
  int timer = -1;         // seconds of the timer passed since the last key; -1 none
  bool barred = false;    // passed through a barring rule
  int tone = -1;          // the Tone step passed since the last key; -1 none
  int place = -1;         // the deepest referenced rule entered, the first of equals; -1 none
  ModelChoices choices = 0;
};

enum class Preference { MostLiterals, WrittenOrder };

// Threads standing at Match or Accept steps that can still lead to a match.
using Threads = std::vector<Thread>;

// The rule a way takes in a list of ways (Program::lists).
struct Pick {
  int list = 0;
  int rule = 0;
  bool operator==(const Pick&) const = default;
};

// The ways of some rules that still match, in classes: the ways of a class
// have taken the same rules in the lists that some of their threads have
// yet to reach, and their threads stand at the same steps, so that they go
// on alike; of two ways in one class, each step keeps the better thread.
// Class `k` has the threads from ends[k - 1] (0 for the first) to ends[k],
// and likewise its picks. Every class listed has a thread; ways not listed
// have mismatched.
struct WayThreads {
  struct Class {
    int rule = 0;  // the program of the map rule its ways go through
    std::size_t threadsEnd = 0;
    std::size_t picksEnd = 0;
    // Its ways share their threads whatever rules they take: too many to
    // keep apart (see threads.cpp).
    bool together = false;
  };
  Threads threads;
  std::vector<Pick> picks;
  std::vector<Class> classes;  // in written order
  // Asked for every class at every key: kept here to be inlined.
  std::span<const Thread> ThreadsOf(std::size_t k) const {
    const std::size_t from = k == 0 ? 0 : classes[k - 1].threadsEnd;
    return {threads.data() + from, classes[k].threadsEnd - from};
  }
  std::span<Thread> ThreadsOf(std::size_t k) {
    const std::size_t from = k == 0 ? 0 : classes[k - 1].threadsEnd;
    return {threads.data() + from, classes[k].threadsEnd - from};
  }
  std::span<const Pick> PicksOf(std::size_t k) const {
    const std::size_t from = k == 0 ? 0 : classes[k - 1].picksEnd;
    return {picks.data() + from, classes[k].picksEnd - from};
  }
  void Clear();
};

// Buffers that stepping reuses from key to key and from program to program,
// so that a run allocates only while they grow. Any programs may share one.
struct ThreadScratch {
  std::vector<unsigned> seen;  // per step: the round of Settle that passed it
  std::vector<unsigned> slotRound;
  std::vector<int> slot;  // per step: the thread resting there, in slotRound
  unsigned seenAt = 0;
  unsigned slotAt = 0;
  std::size_t steps = 0;  // steps settled through so far
  std::vector<Thread> work;
  Threads moved;
  Threads current, following;             // of MatchWhole
  Threads parted;                         // of MatchReadings
  std::vector<char> ends, accepts;        // and the steps its matches can end from
  std::vector<std::vector<Pick>> trials;  // of StepWays: the picks still to try
  std::vector<Pick> trial;                // and the picks tried
  std::vector<std::size_t> order;
  std::vector<std::uint64_t> keys, seenKeys;
  std::vector<std::size_t> into, pcs;
  WayThreads merged;
};

// Each appends the threads it finds to `out`, which may already hold the
// threads of other programs. Where two threads meet and neither is
// preferred, the first is kept, or with `laterWins` the later one; `tie` is
// set when the two differ.
void StartThreadsInto(const Program& program, Preference preference, bool laterWins, bool* tie,
                      Threads& out, ThreadScratch& scratch);
// The threads after `key`, moved out of `threads` (which must not lie in
// `out` and are left to be cleared).
void StepThreadsFrom(const Program& program, std::span<Thread> threads, char key,
                     Preference preference, bool laterWins, bool* tie, Threads& out,
                     ThreadScratch& scratch);

// The classes of `rule`'s ways before the first key, appended to `out`.
void StartWays(const Program& program, int rule, bool laterWins, bool* tie, WayThreads& out,
               ThreadScratch& scratch);
// The classes that classes `begin` to `end` of `from`, all of one rule
// whose program is `program`, become after `key`, appended to `out`; those
// that go on alike are merged. `from` must not be `out`.
void StepWays(const Program& program, const WayThreads& from, std::size_t begin, std::size_t end,
              char key, bool laterWins, bool* tie, WayThreads& out, ThreadScratch& scratch);

// The thread that has matched everything so far, if any.
const Thread* AcceptingThread(const Program& program, std::span<const Thread> threads);
// Whether some thread can take one more key (any key, or this one).
bool CanTakeMore(const Program& program, std::span<const Thread> threads);
bool CanTake(const Program& program, std::span<const Thread> threads, char key);

// The match of the whole text, as a route pattern needs it. `met`, when
// given, is set where two threads that would end differently met.
std::optional<Thread> MatchWhole(const Program& program, std::string_view text, bool laterWins,
                                 ThreadScratch& scratch, bool* met = nullptr);
// Whether the program could match the text at all, as its first and last
// keys tell: a first key that no first step takes, or a last one after
// which it cannot accept, leaves nothing to follow.
bool MayMatchWhole(const Program& program, std::string_view text);
// The match of the whole text from the threads already started in
// `scratch.current`, in the order the rules are written.
std::optional<Thread> MatchOnFromStart(const Program& program, std::string_view text,
                                       bool laterWins, ThreadScratch& scratch, bool* met);

// The readings of the whole text as a route pattern needs them: the match
// that keeps the first of two threads that meet, and where two that would
// end differently met (`met`) and it matched, the number written by the
// match that keeps the later one, if that one matches. Threads that can no
// longer match the text may be dropped before they meet.
struct WholeReadings {
  std::optional<Thread> first;
  bool met = false;
  std::optional<ThreadNumber> later;
};
WholeReadings MatchReadings(const Program& program, std::string_view text, ThreadScratch& scratch);

}  // namespace routelark::dialplan
