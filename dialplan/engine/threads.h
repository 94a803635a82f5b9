// Runs a program over keys. All ways of matching are followed at once as
// threads; where two meet, one is kept: in a digit map the one with more
// literal characters (the better-specified match), in a route the one
// written first.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/program.h"

namespace routelark::dialplan {

struct Thread {
  int pc = 0;
  int literals = 0;      // keys matched by literal characters so far
  std::string number{};  // the rewritten number so far
  int timer = -1;        // seconds of the timer passed since the last key; -1 none
  bool barred = false;   // passed through a barring rule
  int tone = -1;         // the Tone step passed since the last key; -1 none
  ModelChoices choices = 0;
};

enum class Preference { MostLiterals, WrittenOrder };

// Threads standing at Match or Accept steps that can still lead to a match.
using Threads = std::vector<Thread>;

// Buffers that stepping reuses from key to key and from program to program,
// so that a run allocates only while they grow. Any programs may share one.
struct ThreadScratch {
  std::vector<unsigned> seen;  // per step: the round of Settle that passed it
  std::vector<unsigned> slotRound;
  std::vector<int> slot;  // per step: the thread resting there, in slotRound
  unsigned seenAt = 0;
  unsigned slotAt = 0;
  std::vector<Thread> work;
  Threads moved;
  Threads current, following;  // of MatchWhole
};

// Each appends the threads it finds to `out`, which may already hold the
// threads of other programs. Where two threads meet and neither is
// preferred, the first is kept, or with `laterWins` the later one; `tie` is
// set when the two differ.
void StartThreadsInto(const Program& program, Preference preference, bool laterWins, bool* tie,
                      Threads& out, ThreadScratch& scratch);
// The threads after `key`; `threads` must not lie in `out`.
void StepThreadsInto(const Program& program, std::span<const Thread> threads, char key,
                     Preference preference, bool laterWins, bool* tie, Threads& out,
                     ThreadScratch& scratch);
// The same, moving the threads out of `threads`, which are left to be cleared.
void StepThreadsFrom(const Program& program, std::span<Thread> threads, char key,
                     Preference preference, bool laterWins, bool* tie, Threads& out,
                     ThreadScratch& scratch);

// The thread that has matched everything so far, if any.
const Thread* AcceptingThread(const Program& program, std::span<const Thread> threads);
// Whether some thread can take one more key (any key, or this one).
bool CanTakeMore(const Program& program, std::span<const Thread> threads);
bool CanTake(const Program& program, std::span<const Thread> threads, char key);

// The match of the whole text, as a route pattern needs it.
std::optional<Thread> MatchWhole(const Program& program, std::string_view text, bool laterWins,
                                 ThreadScratch& scratch);

}  // namespace routelark::dialplan
