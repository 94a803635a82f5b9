#include "dialplan/dialing.h"

namespace routelark::dialplan {
namespace {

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

struct Best {
  int rule = -1;
  bool tie = false;  // another rule matched exactly as well
};

Best FindBest(const CompiledMap& map, const Dialing& d, const std::vector<RuleState>& states) {
  Best best;
  int bestExact = 0;
  int bestLiterals = 0;
  for (std::size_t i = 0; i < map.rules.size(); ++i) {
    if (states[i] != RuleState::EM && states[i] != RuleState::IM) continue;
    int exact = states[i] == RuleState::EM ? 1 : 0;
    int literals = AcceptingThread(map.rules[i], d.threads[i])->literals;
    if (best.rule < 0 || exact > bestExact || (exact == bestExact && literals > bestLiterals)) {
      best = Best{static_cast<int>(i), false};
      bestExact = exact;
      bestLiterals = literals;
    } else if (exact == bestExact && literals == bestLiterals) {
      best.tie = true;
    }
  }
  return best;
}

const Thread& WinningThread(const CompiledMap& map, const Dialing& d, int rule) {
  auto r = static_cast<std::size_t>(rule);
  return *AcceptingThread(map.rules[r], d.threads[r]);
}

void Finish(const CompiledMap& map, Dialing& d, DialCause cause, Best best) {
  DialOutcome& out = d.outcome;
  out.cause = cause;
  for (const Program& program : map.rules) out.choices |= program.choices;
  if (best.rule < 0) {
    out.end = DialEnd::Failed;
    return;
  }
  const Thread& winner = WinningThread(map, d, best.rule);
  out.end = winner.barred ? DialEnd::Barred : DialEnd::Dialed;
  out.rule = best.rule;
  out.ruleText = map.ruleTexts[static_cast<std::size_t>(best.rule)];
  out.number = winner.number;
  out.choices |= winner.choices | (best.tie ? ModelChoices{Choice::FirstOfEqualRules} : 0u);
}

// The decision after a key that the rules took.
void Decide(const CompiledMap& map, Dialing& d, const std::vector<RuleState>& states) {
  int exact = 0, indefinite = 0, partial = 0;
  for (RuleState s : states) {
    exact += s == RuleState::EM;
    indefinite += s == RuleState::IM;
    partial += s == RuleState::PM;
  }
  if (exact + indefinite + partial == 0) return Finish(map, d, DialCause::Key, Best{});
  Best best = FindBest(map, d, states);
  if (exact > 0 && indefinite == 0 && partial == 0) return Finish(map, d, DialCause::Key, best);
  if (exact > 0 && indefinite == 0) d.outcome.choices |= Choice::PartialAsIndefinite;
  if (best.rule < 0) {
    d.waitSeconds = kLongTimerSeconds;
    return;
  }
  int timer = WinningThread(map, d, best.rule).timer;
  if (timer == 0) {
    d.outcome.timerSeconds = 0;
    return Finish(map, d, DialCause::Timer, best);
  }
  d.waitSeconds = timer > 0 ? timer : kShortTimerSeconds;
}

}  // namespace

CompiledMap CompileDigitMap(std::string_view text, const LabelResolver& resolve) {
  CompiledMap map;
  Parsed<DigitMap> parsed = ParseDigitMap(text);
  if (parsed.error) {
    map.error = CompileError{"", *parsed.error, false};
    return map;
  }
  ParsedMaps maps;
  for (const Rule& rule : parsed.value.rules) {
    CompiledProgram compiled = CompileRule(rule, resolve, maps);
    if (compiled.error && !map.error) map.error = compiled.error;
    map.rules.push_back(std::move(compiled.program));
    map.ruleTexts.emplace_back(text.substr(rule.position, rule.end - rule.position));
  }
  return map;
}

Dialing StartDialing(const CompiledMap& map) {
  Dialing d;
  for (const Program& program : map.rules) {
    d.threads.push_back(StartThreads(program, Preference::MostLiterals));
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
    d.threads[i] = StepThreads(map.rules[i], d.threads[i], key, Preference::MostLiterals);
    for (const Thread& t : d.threads[i]) {
      if (step.tone.empty()) step.tone = t.tone;
    }
  }
  step.states = States(map, d);
  Decide(map, d, step.states);
  step.end = d.outcome.end;
  step.waitSeconds = d.outcome.end == DialEnd::Dialing ? d.waitSeconds : 0;
  d.steps.push_back(std::move(step));
}

void LetTimerRunOut(const CompiledMap& map, Dialing& d) {
  if (d.outcome.end != DialEnd::Dialing) return;
  d.outcome.timerSeconds = d.waitSeconds;
  Finish(map, d, DialCause::Timer, FindBest(map, d, States(map, d)));
}

Dialing DialKeys(const CompiledMap& map, std::string_view keys) {
  Dialing d = StartDialing(map);
  for (char key : keys) PressKey(map, d, key);
  LetTimerRunOut(map, d);
  return d;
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
  return "";
}

}  // namespace routelark::dialplan
