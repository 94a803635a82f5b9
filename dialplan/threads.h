// Runs a program over keys. All ways of matching are followed at once as
// threads; where two meet, one is kept: in a digit map the one with more
// literal characters (the better-specified match), in a route the one
// written first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/program.h"

namespace routelark::dialplan {

struct Thread {
  int pc = 0;
  int literals = 0;     // keys matched by literal characters so far
  std::string number{};  // the rewritten number so far
  int timer = -1;       // seconds of the timer passed since the last key; -1 none
  bool barred = false;  // passed through a barring rule
  std::string tone{};   // second dial tone passed since the last key
  ModelChoices choices = 0;
};

enum class Preference { MostLiterals, WrittenOrder };

// Threads standing at Match or Accept steps that can still lead to a match.
using Threads = std::vector<Thread>;

// Where two threads meet and neither is preferred, the first is kept, or
// with `laterWins` the later one; `tie` is set when the two differ.
Threads StartThreads(const Program& program, Preference preference, bool laterWins = false,
                     bool* tie = nullptr);
Threads StepThreads(const Program& program, const Threads& threads, char key,
                    Preference preference, bool laterWins = false, bool* tie = nullptr);

// The thread that has matched everything so far, if any.
const Thread* AcceptingThread(const Program& program, const Threads& threads);
// Whether some thread can take one more key (any key, or this one).
bool CanTakeMore(const Program& program, const Threads& threads);
bool CanTake(const Program& program, const Threads& threads, char key);

// The match of the whole text, as a route pattern needs it.
std::optional<Thread> MatchWhole(const Program& program, std::string_view text,
                                 bool laterWins = false);

}  // namespace routelark::dialplan
