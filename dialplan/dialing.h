// Dialing against a digit map, one key at a time: after every key each
// rule is a mismatch (MM), a partial match (PM), an exact match (EM) or an
// indefinite match (IM), and the adapter either waits, ends dialing with
// the best rule, or gives up.
//
// The best rule is the exact match before the indefinite one, then the one
// whose match uses the most literal characters, then the one written first.
// "#" ends dialing at once, like a running-out timer, unless a partly
// matched rule takes it. A timer at the end of the best rule replaces the
// short timer; S0 ends dialing at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/dial_plan.h"
#include "dialplan/program.h"
#include "dialplan/threads.h"

namespace routelark::dialplan {

inline constexpr int kShortTimerSeconds = 2;
inline constexpr int kLongTimerSeconds = 10;

enum class RuleState { MM, PM, EM, IM };

struct CompiledMap {
  std::vector<Program> rules;
  std::vector<std::string> ruleTexts;
  std::optional<CompileError> error;
};

// The map's own text is parsed here; `resolve` finds the maps it names.
CompiledMap CompileDigitMap(std::string_view text, const LabelResolver& resolve);

enum class DialEnd { Dialing, Dialed, Barred, Failed };
enum class DialCause {
  None,
  Key,      // the key left no choice: one rule matched and nothing can follow, or nothing matches
  Timer,    // the running timer ran out (0 seconds: the rule's S0 ends at once)
  HashKey,  // "#" ended dialing
};

struct DialStep {
  char key = '\0';
  bool taken = true;              // false for a "#" that ended dialing
  std::vector<RuleState> states;  // of every rule after the key
  DialEnd end = DialEnd::Dialing;
  int waitSeconds = 0;            // while dialing goes on: the timer that now runs
  std::string tone;               // a second dial tone that starts after this key
};

struct DialOutcome {
  DialEnd end = DialEnd::Dialing;
  DialCause cause = DialCause::None;
  std::size_t keysUsed = 0;  // keys read before dialing ended, an ending "#" included
  int timerSeconds = 0;      // cause Timer: the timer that ran out
  int rule = -1;             // the winning rule, -1 when dialing failed
  std::string ruleText;
  std::string number;        // the rewritten number
  ModelChoices choices = 0;
};

struct Dialing {
  std::vector<Threads> threads;  // per rule
  std::vector<DialStep> steps;
  DialOutcome outcome;
  int waitSeconds = kLongTimerSeconds;
};

Dialing StartDialing(const CompiledMap& map);
// Keys after dialing ended are ignored.
void PressKey(const CompiledMap& map, Dialing& dialing, char key);
void LetTimerRunOut(const CompiledMap& map, Dialing& dialing);
// Presses every key, then lets the timer run out if dialing is still open.
Dialing DialKeys(const CompiledMap& map, std::string_view keys);

std::string_view RuleStateName(RuleState state);

}  // namespace routelark::dialplan
