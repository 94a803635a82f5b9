/*
 * Follows keys through all the ways of a digit map side by side and settles when dialing ends and
 * which way wins. CompileDigitMap prepares the ways, StartDialing gives each its threads, and
 * PressKey advances them and either finishes or sets the timer to wait for. LetTimerRunOut closes
 * a dialing that is still open. Threads are matched to ways by index, so one Dialing must be used
 * with the same map throughout. The shorter DialKeys also dials again under other readings where
 * the first run showed they might matter.
 */
#include "dialplan/dialing.h"

#include <algorithm>

namespace routelark::dialplan {
namespace {

// The order of the tests matters: no threads left is a mismatch, and threads without an accepting
// one are a partial match. Only then does the ability to take another key tell indefinite from
// exact.
RuleState StateOf(const Program& program, const Threads& threads) {
  if (threads.empty()) return RuleState::MM;
  if (!AcceptingThread(program, threads)) return RuleState::PM;
  return CanTakeMore(program, threads) ? RuleState::IM : RuleState::EM;
}

std::vector<RuleState> States(const CompiledMap& map, const Dialing& d) {
  std::vector<RuleState> states;
  for (std::size_t i = 0; i < map.rules.size(); ++i) {
    states.push_back(StateOf(map.rules[i], d.threads[i]));
  }
  return states;
}

// The way that wins, -1 for none.
using Best = int;

// Picks among exact and indefinite ways only; -1 means none accepts. Exactness outranks literals:
// an indefinite way with 5 literals loses to an exact one with 2. `d.tie` is raised when a way
// equals the best so far, even if a later way beats both, and is not cleared here.
Best FindBest(const CompiledMap& map, Dialing& d, const std::vector<RuleState>& states) {
  Best best = -1;
  int bestExact = 0;
  int bestLiterals = 0;
  for (std::size_t i = 0; i < map.rules.size(); ++i) {
    if (states[i] != RuleState::EM && states[i] != RuleState::IM) continue;
    int exact = states[i] == RuleState::EM ? 1 : 0;
    int literals = AcceptingThread(map.rules[i], d.threads[i])->literals;
    bool equal = best >= 0 && exact == bestExact && literals == bestLiterals;
    d.tie = d.tie || equal;
    if (best < 0 || exact > bestExact || (exact == bestExact && literals > bestLiterals) ||
        (equal && d.reading.laterOfEqual)) {
      best = static_cast<int>(i);
      bestExact = exact;
      bestLiterals = literals;
    }
  }
  return best;
}

// `way` must have an accepting thread, as the result is dereferenced unchecked; indexes from
// FindBest other than -1 do.
const Thread& WinningThread(const CompiledMap& map, const Dialing& d, int way) {
  auto w = static_cast<std::size_t>(way);
  return *AcceptingThread(map.rules[w], d.threads[w]);
}

void Finish(const CompiledMap& map, Dialing& d, DialCause cause, Best best) {
  DialOutcome& out = d.outcome;
  out.cause = cause;
  // A failure leaves the way, rule and number at their earlier values.
  if (best < 0) {
    out.end = DialEnd::Failed;
    return;
  }
  const Thread& winner = WinningThread(map, d, best);
  out.end = winner.barred ? DialEnd::Barred : DialEnd::Dialed;
  out.way = best;
  // `way` counts compiled ways and `rule` counts written rules; several ways can come from one
  // rule.
  out.rule = map.written[static_cast<std::size_t>(best)];
  out.ruleText = map.ruleTexts[static_cast<std::size_t>(out.rule)];
  out.number = winner.number;
  out.choices |= winner.choices;
}

// The decision after a key that the rules took.
void Decide(const CompiledMap& map, Dialing& d, const std::vector<RuleState>& states) {
  int exact = 0, indefinite = 0, partial = 0;
  for (RuleState s : states) {
    exact += s == RuleState::EM;
    indefinite += s == RuleState::IM;
    partial += s == RuleState::PM;
  }
  if (exact + indefinite + partial == 0) return Finish(map, d, DialCause::Key, -1);
  Best best = FindBest(map, d, states);
  // An exact match ends dialing only if no way is indefinite and, unless the reading says
  // otherwise, none is partial. With one exact and one partial way, the default reading waits and
  // the other finishes here.
  if (exact > 0 && indefinite == 0 && (partial == 0 || d.reading.partialEndsWait)) {
    return Finish(map, d, DialCause::Key, best);
  }
  // Stays set for the rest of the dialing, so DialKeys knows the other reading would have ended
  // earlier.
  d.partialWaited = d.partialWaited || (exact > 0 && indefinite == 0);
  if (best < 0) {
    d.waitSeconds = kLongTimerSeconds;
    return;
  }
  // A timer of 0 ends dialing now, a positive one replaces the short timer, and a negative one
  // leaves the short timer in force.
  int timer = WinningThread(map, d, best).timer;
  if (timer == 0) {
    d.outcome.timerSeconds = 0;
    return Finish(map, d, DialCause::Timer, best);
  }
  d.waitSeconds = timer > 0 ? timer : kShortTimerSeconds;
}

}  // namespace

CompiledMap CompileDigitMap(std::string_view text, const LabelResolver& resolve, bool emptyMatches) {
  CompiledMap map;
  Parsed<DigitMap> parsed = ParseDigitMap(text);
  if (parsed.error) {
    map.error = CompileError{"", *parsed.error, false};
    return map;
  }
  ParsedMaps maps;
  bool hasEmpty = false;
  for (const Rule& rule : parsed.value.rules) {
    CompiledWays compiled = CompileRuleWays(rule, resolve, maps, emptyMatches);
    // A fault in one rule does not stop the others from being compiled; the first fault is kept.
    if (compiled.error && !map.error) map.error = compiled.error;
    for (RuleWay& way : compiled.ways) {
      hasEmpty = hasEmpty || (way.program.choices & Choice::EmptyAlternative);
      map.rules.push_back(std::move(way.program));
      // The rule's text is added only after this loop, so the size is the current rule's index. If
      // the first rule gives two ways and the second one, `written` is 0, 0, 1.
      map.written.push_back(static_cast<int>(map.ruleTexts.size()));
      map.through.push_back(std::move(way.through));
    }
    map.ruleTexts.emplace_back(text.substr(rule.position, rule.end - rule.position));
  }
  // The second compile passes `emptyMatches` as true, so it cannot start a third.
  if (hasEmpty && !emptyMatches && !map.error) {
    map.emptyMatching = std::make_shared<const CompiledMap>(CompileDigitMap(text, resolve, true));
  }
  return map;
}

Dialing StartDialing(const CompiledMap& map, Reading reading) {
  Dialing d;
  d.reading = reading;
  for (const Program& program : map.rules) {
    d.threads.push_back(StartThreads(program, Preference::MostLiterals, reading.laterOfEqual, &d.tie));
  }
  return d;
}

void PressKey(const CompiledMap& map, Dialing& d, char key) {
  if (d.outcome.end != DialEnd::Dialing) return;
  std::vector<RuleState> before = States(map, d);
  DialStep step;
  step.key = key;
  ++d.outcome.keysUsed;
  if (key == '#') {
    bool taken = false;
    for (std::size_t i = 0; i < map.rules.size(); ++i) {
      // Only a partly matched way can claim '#'. An exact or indefinite way that could take it
      // does not stop it from ending dialing, and the winner is then chosen from the states before
      // the key.
      taken = taken || (before[i] == RuleState::PM && CanTake(map.rules[i], d.threads[i], '#'));
    }
    if (!taken) {
      step.taken = false;
      step.states = before;
      Finish(map, d, DialCause::HashKey, FindBest(map, d, before));
      step.end = d.outcome.end;
      d.steps.push_back(std::move(step));
      return;
    }
  }
  for (std::size_t i = 0; i < map.rules.size(); ++i) {
    d.threads[i] = StepThreads(map.rules[i], d.threads[i], key, Preference::MostLiterals,
                               d.reading.laterOfEqual, &d.tie);
    for (const Thread& t : d.threads[i]) {
      // The first tone found is kept, in the order of ways and then of threads.
      if (step.tone.empty()) step.tone = t.tone;
    }
  }
  step.states = States(map, d);
  Decide(map, d, step.states);
  step.end = d.outcome.end;
  // `d.waitSeconds` keeps its old value once dialing ends, so it is recorded only while dialing is
  // open.
  step.waitSeconds = d.outcome.end == DialEnd::Dialing ? d.waitSeconds : 0;
  d.steps.push_back(std::move(step));
}

// If no way accepts at this point, the outcome is a failure with the timer as its cause.
void LetTimerRunOut(const CompiledMap& map, Dialing& d) {
  if (d.outcome.end != DialEnd::Dialing) return;
  d.outcome.timerSeconds = d.waitSeconds;
  Finish(map, d, DialCause::Timer, FindBest(map, d, States(map, d)));
}

Dialing DialKeys(const CompiledMap& map, std::string_view keys, Reading reading) {
  Dialing d = StartDialing(map, reading);
  for (char key : keys) PressKey(map, d, key);
  LetTimerRunOut(map, d);
  // Keys pressed after the end do not raise `keysUsed`: if "123#45" ends at '#', 4 keys are used
  // and "45" is left.
  d.outcome.unusedKeys = std::string(keys.substr(std::min(d.outcome.keysUsed, keys.size())));
  return d;
}

Dialing DialKeys(const CompiledMap& map, std::string_view keys) {
  Dialing d = DialKeys(map, keys, Reading{});
  // Each other reading is compared with the first run and changes one choice alone; combinations
  // are not tried.
  auto compare = [&map, &d](ModelChoices choice, const DialOutcome& other) {
    if (SameOutcome(map, d.outcome, other)) return;
    d.outcome.choices |= choice;
    d.outcome.otherReadings.push_back({choice, other.end, other.keysUsed, other.way, other.number});
  };
  // Only where the other reading could differ is dialing tried again.
  if (d.partialWaited) {
    compare(Choice::PartialAsIndefinite, DialKeys(map, keys, {.partialEndsWait = true}).outcome);
  }
  if (d.tie) compare(Choice::FirstOfEqualRules, DialKeys(map, keys, {.laterOfEqual = true}).outcome);
  if (map.emptyMatching) {
    compare(Choice::EmptyAlternative, DialKeys(*map.emptyMatching, keys, Reading{}).outcome);
  }
  return d;
}

// Cause and timer are not compared, so outcomes differing only in those count as the same.
bool SameOutcome(const CompiledMap& map, const DialOutcome& a, const DialOutcome& b) {
  if (a.end != b.end || a.number != b.number || a.keysUsed != b.keysUsed) return false;
  if (a.way == b.way) return true;
  if (a.way < 0 || b.way < 0) return false;
  // Two ways written alike read the same to the person at the phone.
  auto texts = [&map](int way) {
    auto w = static_cast<std::size_t>(way);
    std::vector<std::string> chain{map.ruleTexts[static_cast<std::size_t>(map.written[w])]};
    for (const RulePlace& place : map.through[w]) chain.push_back(place.label + ":" + place.text);
    return chain;
  };
  return texts(a.way) == texts(b.way);
}

std::string_view RuleStateName(RuleState state) {
  switch (state) {
    case RuleState::MM:
      return "MM";
    case RuleState::PM:
      return "PM";
    case RuleState::EM:
      return "EM";
    case RuleState::IM:
      return "IM";
  }
  // Reached only by a value outside the four states.
  return "";
}

}  // namespace routelark::dialplan
