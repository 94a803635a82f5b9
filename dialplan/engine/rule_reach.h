// SPDX-License-Identifier: Apache-2.0
// Which ways of a digit map can ever end dialing, found by dialing every
// key sequence: keys that every step of the map treats alike are one
// class, and sequences that leave dialing alike are followed once. A way
// is a rule of the map, or a rule of a referenced map that the rule
// enters. Besides the ways that are never selected it finds, with the keys
// that show them, a way that matches but loses to another, a barring way
// that loses to one that lets the call through, and a way that matches its
// keys exactly and still waits for a timer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "dialplan/engine/dialing.h"

namespace routelark::dialplan {

// Key sequences are followed this far.
inline constexpr std::size_t kReachMostKeys = 32;
// Keys pressed past which a map is left unanalysed rather than guessed at.
inline constexpr std::size_t kReachWorkBound = 2'000'000;

// Keys that show one way's fate, and the way that won there (-1: none).
struct ReachExample {
  bool found = false;
  std::string keys;
  int winner = -1;
};

struct WayReach {
  int rule = 0;           // the map's rule (CompiledMap::rules)
  int place = -1;         // the referenced rule entered (Program::places), -1 none
  bool selected = false;  // some key sequence ends dialing with this way
  ReachExample lost;      // it matched the keys, another way won
  ReachExample unbarred;  // barring, it matched the keys, a way that is not barring won
  ReachExample waited;    // a way of literal characters only matched exactly, then waited
  int waitSeconds = 0;
};

struct ReachAnalysis {
  bool analysed = false;       // false: the work bound was passed; nothing below holds
  bool everyLength = false;    // the sequences ran out before kReachMostKeys: any length holds
  std::size_t states = 0;      // distinct states followed
  std::vector<WayReach> ways;  // per way of the map, by rule in written order
};

struct WayClassTable;
struct GatedParts;

// What the analyses of several maps share: the classes of ways and their
// moves (way_classes.h), stepped once for all rules that end alike, and
// what rules behind a gate find, searched once for all maps that have
// them. The maps analysed with it must outlive it.
struct ReachTables {
  ReachTables();
  ~ReachTables();
  ReachTables(const ReachTables&) = delete;
  ReachTables& operator=(const ReachTables&) = delete;
  std::vector<std::unique_ptr<WayClassTable>> tables;  // one per list of key classes
  std::unique_ptr<GatedParts> gated;  // parts of searches behind gates (reach_gates.h)
};

ReachAnalysis AnalyseReach(const CompiledMap& map, std::size_t workBound = kReachWorkBound);
ReachAnalysis AnalyseReach(const CompiledMap& map, ReachTables& shared,
                           std::size_t workBound = kReachWorkBound);
// Whether the maps have one analysis: their rules are the same steps, in
// the same order, apart from second dial tones (which never change who
// wins; timers do).
bool ReachAlike(const CompiledMap& a, const CompiledMap& b);
// The way of `reach` that won `outcome`; -1 when dialing failed.
int WayOfOutcome(const CompiledMap& map, const ReachAnalysis& reach, const DialOutcome& outcome);

// The shortest keys that `program` matches on its own (keypad keys first),
// up to kReachMostKeys; nothing when it matches none.
std::optional<std::string> ShortestMatch(const Program& program);
// The same for the ways of `program` that enter referenced rule `place`
// (Program::places; -1: the ways that enter none).
std::optional<std::string> ShortestMatch(const Program& program, int place);

}  // namespace routelark::dialplan
