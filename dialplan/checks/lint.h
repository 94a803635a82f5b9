// SPDX-License-Identifier: Apache-2.0
// Findings over a plan's digit maps: rules that no dialed number ever
// selects, barring rules that let some of their numbers through, numbers
// that a rule matches exactly but that still wait for a timer, and user
// rules on a trunk that no phone port reaches, and call route rules that no
// number of the port's map reaches. A rule is said never to win only after
// every key sequence was tried (see rule_reach.h), a route rule never to be
// reached only after every number of the map was followed (route_reach.h);
// every other finding carries an example number that dialing it again
// confirms.
#pragma once

#include <string>
#include <vector>

#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {

enum class FindingKind {
  NeverWins,        // no number selects the rule
  DoesNotBar,       // a barring rule loses some of its numbers to a rule that places the call
  Waits,            // a number the rule matches exactly waits for a timer
  TrunkNotReached,  // user rules of a trunk that no phone port's map reaches
  NotAnalysed,      // the map (or route) has more to follow than the check does
  RouteNotReached,  // a call route rule that no number of the dialer's map selects
};

// A rule as a person finds it: the setting that holds it and its text.
struct NamedRule {
  std::string setting;  // "SP1 User Rules", "PH1 Digit Map"
  std::string text;
  bool operator==(const NamedRule&) const = default;
};

struct LintFinding {
  FindingKind kind = FindingKind::NeverWins;
  std::string dialer;   // where the numbers are dialed: "PH1"; "" for none
  NamedRule rule;       // the rule the finding is about (for NotAnalysed: the map)
  std::string example;  // keys that show it; "" where there are none
  bool hasWinner = false;
  NamedRule winner;     // the rule that takes the example instead (Waits: one that keeps it open)
  int waitSeconds = 0;  // Waits
  bool everyLength = false;  // NeverWins: proved for numbers of any length, not only up to 32 keys
  std::string number;        // RouteNotReached: the number the example's keys become
  // "SP1 User Rules: `1900xxxxxxx` never wins on PH1: 19005550123 goes to ..."
  std::string Text() const;
};

std::vector<LintFinding> LintDialPlan(const DialPlan& plan);

// "never wins", "does not bar", "waits", "trunk not reached", "not analysed",
// "route not reached".
std::string_view FindingKindName(FindingKind kind);

}  // namespace routelark::dialplan
