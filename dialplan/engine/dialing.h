// SPDX-License-Identifier: Apache-2.0
// Dialing against a digit map, one key at a time: after every key each
// rule is a mismatch (MM), a partial match (PM), an exact match (EM) or an
// indefinite match (IM), and the adapter either waits, ends dialing with
// the best rule, or gives up.
//
// Rules of referenced maps and nested lists compete in place, as rules of
// their own (see program.h). The best rule is the exact match before the
// indefinite one, then the one whose match uses the most literal
// characters, then the one written first.
// "#" ends dialing at once, like a running-out timer, unless a partly
// matched rule takes it. A timer at the end of the best rule replaces the
// short timer; S0 ends dialing at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/map_source.h"
#include "dialplan/engine/program.h"
#include "dialplan/engine/threads.h"

namespace routelark::dialplan {

inline constexpr int kShortTimerSeconds = 2;
inline constexpr int kLongTimerSeconds = 10;

enum class RuleState : std::uint8_t { MM, PM, EM, IM };

struct CompiledMap {
  // The map's rules, each with the ways through its referenced maps and
  // nested lists (see program.h), in written order.
  std::vector<Program> rules;
  std::vector<std::string> ruleTexts;  // the map's rules as written
  std::optional<CompileError> error;
  // When the map holds an empty map or alternative: the same map with
  // those matching no keys, to show whether an answer rests on reading
  // them as matching nothing.
  std::shared_ptr<const CompiledMap> emptyMatching;
  // The classes of ways before the first key, once per reading of equally
  // good threads (the first kept, the later kept), and whether two of
  // those met there.
  std::array<WayThreads, 2> start;
  std::array<bool, 2> startTie{};
};

// The map's own text is parsed here; `resolve` finds the maps it names.
// With `emptyMatches` an empty map or alternative matches no keys.
// `parsed`, when given, holds the referenced maps already read for texts
// that resolve labels alike, and keeps those read here.
CompiledMap CompileDigitMap(std::string_view text, const LabelResolver& resolve,
                            bool emptyMatches = false, ParsedMaps* parsed = nullptr);

enum class DialEnd { Dialing, Dialed, Barred, Failed };
enum class DialCause {
  None,
  Key,      // the key left no choice: one rule matched and nothing can follow, or nothing matches
  Timer,    // the running timer ran out (0 seconds: the rule's S0 ends at once)
  HashKey,  // "#" ended dialing
};

struct DialStep {
  char key = '\0';
  bool taken = true;  // false for a "#" that ended dialing
  // Of every class of ways that still matches after the key (ways that go
  // on alike counted once), in written order.
  std::vector<RuleState> states;
  DialEnd end = DialEnd::Dialing;
  int waitSeconds = 0;  // while dialing goes on: the timer that now runs
  std::string tone;     // a second dial tone that starts after this key
};

// How dialing ends under the other reading of a choice that changed the
// outcome.
struct OtherReading {
  ModelChoices choice = 0;
  DialEnd end = DialEnd::Dialing;
  std::size_t keysUsed = 0;
  int rule = -1;
  std::vector<RulePlace> through;
  std::string number;
};

struct DialOutcome {
  DialEnd end = DialEnd::Dialing;
  DialCause cause = DialCause::None;
  std::size_t keysUsed = 0;        // keys read before dialing ended, an ending "#" included
  int timerSeconds = 0;            // cause Timer: the timer that ran out
  int rule = -1;                   // the map rule that won, -1 when dialing failed
  std::vector<RulePlace> through;  // the referenced rules its way took (see PlacesTo)
  std::string ruleText;
  std::string number;      // the rewritten number
  std::string unusedKeys;  // keys given after dialing ended
  // Choices that changed this outcome: dialing again with the other reading
  // of that point ends differently, as `otherReadings` tells.
  ModelChoices choices = 0;
  std::vector<OtherReading> otherReadings;
};

// How the points the documentation leaves open are read. The tester's own
// reading is the default; the others show whether an answer rests on it.
struct Reading {
  bool partialEndsWait = false;  // only IM keeps dialing open, as the documentation names it
  bool laterOfEqual = false;     // of equally specific rules the one written later wins
};

struct Dialing {
  // The classes of ways that still match, once a key was taken; before
  // that the map's start classes stand for them.
  WayThreads threads;
  bool started = false;
  WayThreads stepped;  // reused for the threads after the next key
  ThreadScratch scratch;
  std::vector<DialStep> steps;
  DialOutcome outcome;
  int waitSeconds = kLongTimerSeconds;
  Reading reading;
  // Where another reading could end differently: a partly matched rule
  // kept dialing open beside an exact match; equally good ways met.
  bool partialWaited = false;
  bool tie = false;
  // Where a partly matched rule first kept dialing open: how dialing ends
  // when it does not, which is how it ends under that other reading.
  std::optional<DialOutcome> partialEnd;
  // The dialing under the reading that keeps the later of equally good
  // ways, followed beside this one while no two threads that would end
  // differently have met: till then both readings keep threads alike and
  // differ only in the way that wins (see dialing.cpp). While it decides
  // as this one does it is `laterAlike`; from the first key where it takes
  // another way it is the one dialing in `later`.
  bool laterAlike = false;
  std::vector<Dialing> later;
};

Dialing StartDialing(const CompiledMap& map, Reading reading = {});
// Keys after dialing ended are ignored.
void PressKey(const CompiledMap& map, Dialing& dialing, char key);
void LetTimerRunOut(const CompiledMap& map, Dialing& dialing);
// Presses every key, then lets the timer run out if dialing is still open;
// marks the choices that changed the outcome.
Dialing DialKeys(const CompiledMap& map, std::string_view keys);
// The same under one reading, choices left unmarked but those the winning
// way passes through.
Dialing DialKeys(const CompiledMap& map, std::string_view keys, Reading reading);
// DialKeys of each of `keys`, the threads dropped (see DropThreads): keys
// that begin alike are dialed once as far as they agree, and each goes on
// from a copy of the dialing where it parts from the others. With `one`,
// under that reading only, as DialKeys with a reading.
std::vector<Dialing> DialEach(const CompiledMap& map, std::span<const std::string> keys,
                              std::optional<Reading> one = std::nullopt);
// Frees what only more keys would need (threads and buffers) once dialing
// has ended.
void DropThreads(Dialing& dialing);
// Whether two outcomes of dialing on `map` end alike: after the same key,
// with the same number and a rule written alike.
bool SameOutcome(const CompiledMap& map, const DialOutcome& a, const DialOutcome& b);

std::string_view RuleStateName(RuleState state);

}  // namespace routelark::dialplan
