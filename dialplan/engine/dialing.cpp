// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/dialing.h"

#include <algorithm>

namespace routelark::dialplan {
namespace {

RuleState StateOf(const Program& program, std::span<const Thread> threads) {
  if (threads.empty()) return RuleState::MM;
  if (!AcceptingThread(program, threads)) return RuleState::PM;
  return CanTakeMore(program, threads) ? RuleState::IM : RuleState::EM;
}

// The ways that still match and their threads: before the first key, the
// map's start threads under the dialing's reading.
const WayThreads& LiveWays(const CompiledMap& map, const Dialing& d) {
  return d.started ? d.threads : map.start[d.reading.laterOfEqual ? 1 : 0];
}

const Program& ProgramOf(const CompiledMap& map, const WayThreads& live, std::size_t k) {
  return map.rules[static_cast<std::size_t>(live.classes[k].rule)];
}

std::vector<RuleState> States(const CompiledMap& map, const Dialing& d) {
  const WayThreads& live = LiveWays(map, d);
  std::vector<RuleState> states(live.classes.size());
  for (std::size_t k = 0; k < states.size(); ++k) {
    states[k] = StateOf(ProgramOf(map, live, k), live.ThreadsOf(k));
  }
  return states;
}

// The index of the live class of ways that wins, -1 for none.
using WinningWay = int;

// The best matching class: an exact match before an indefinite one, then
// the most literal characters; of equally good ones the first written, or
// the last under the other reading (and the tie is noted). Where the later
// reading, deciding alike so far, would take another, it goes on apart from
// here: as this dialing stands before the decision.
WinningWay FindWinningWay(const CompiledMap& map, Dialing& d,
                          const std::vector<RuleState>& states) {
  WinningWay first = -1, last = -1;
  int bestExact = 0;
  int bestLiterals = 0;
  const WayThreads& live = LiveWays(map, d);
  for (std::size_t k = 0; k < live.classes.size(); ++k) {
    if (states[k] != RuleState::EM && states[k] != RuleState::IM) continue;
    int exact = states[k] == RuleState::EM ? 1 : 0;
    int literals = AcceptingThread(ProgramOf(map, live, k), live.ThreadsOf(k))->literals;
    bool equal = first >= 0 && exact == bestExact && literals == bestLiterals;
    d.tie = d.tie || equal;
    if (first < 0 || exact > bestExact || (exact == bestExact && literals > bestLiterals)) {
      first = static_cast<int>(k);
      bestExact = exact;
      bestLiterals = literals;
    }
    if (first == static_cast<int>(k) || equal) last = static_cast<int>(k);
  }
  if (d.laterAlike && first != last) {
    d.laterAlike = false;
    Dialing& later = d.later.emplace_back();
    later.reading = {d.reading.partialEndsWait, true};
    later.outcome = d.outcome;
    later.waitSeconds = d.waitSeconds;
    later.partialWaited = d.partialWaited;
    later.partialEnd = d.partialEnd;
  }
  return d.reading.laterOfEqual ? last : first;
}

const Thread& WinningThread(const CompiledMap& map, const Dialing& d, WinningWay best) {
  const WayThreads& live = LiveWays(map, d);
  auto k = static_cast<std::size_t>(best);
  return *AcceptingThread(ProgramOf(map, live, k), live.ThreadsOf(k));
}

// How dialing ends with `best` (none: it fails).
void Ending(const CompiledMap& map, const Dialing& d, WinningWay best, DialOutcome& out) {
  if (best < 0) {
    out.end = DialEnd::Failed;
    return;
  }
  const Thread& winner = WinningThread(map, d, best);
  out.end = winner.barred ? DialEnd::Barred : DialEnd::Dialed;
  out.rule = LiveWays(map, d).classes[static_cast<std::size_t>(best)].rule;
  out.through = PlacesTo(map.rules[static_cast<std::size_t>(out.rule)], winner.place);
  out.ruleText = map.ruleTexts[static_cast<std::size_t>(out.rule)];
  out.number = winner.number.Text();
  out.choices |= winner.choices;
}

// Ends dialing for `cause` with the winning class (none: it fails).
void EndDialing(const CompiledMap& map, Dialing& d, DialCause cause, WinningWay best) {
  d.outcome.cause = cause;
  Ending(map, d, best, d.outcome);
}

// The decision after a key that the rules took, from the state of every
// live class of ways: mismatch (MM), partial (PM), exact (EM) or indefinite
// match (IM).
void Decide(const CompiledMap& map, Dialing& d, const std::vector<RuleState>& states) {
  int exact = 0, indefinite = 0, partial = 0;
  for (RuleState s : states) {
    exact += s == RuleState::EM;
    indefinite += s == RuleState::IM;
    partial += s == RuleState::PM;
  }
  // Every way a mismatch: dialing fails.
  if (exact + indefinite + partial == 0) return EndDialing(map, d, DialCause::Key, -1);
  const WinningWay best = FindWinningWay(map, d, states);
  // An exact match and nothing that could take more keys: dialing ends with
  // the best exact match. A partial match keeps dialing open as an
  // indefinite one does, unless the other reading is asked for.
  if (exact > 0 && indefinite == 0 && (partial == 0 || d.reading.partialEndsWait)) {
    return EndDialing(map, d, DialCause::Key, best);
  }
  if (exact > 0 && indefinite == 0 && !d.partialWaited) {
    // Only a partial match keeps dialing open: read the other way, dialing
    // would end here, and nothing before this key differs between the two
    // readings.
    d.partialWaited = true;
    DialOutcome& other = d.partialEnd.emplace();
    other.cause = DialCause::Key;
    other.keysUsed = d.outcome.keysUsed;
    Ending(map, d, best, other);
  }
  // Otherwise dialing waits for the next key. Only partial matches: the
  // long timer.
  if (best < 0) {
    d.waitSeconds = kLongTimerSeconds;
    return;
  }
  // Some way matches: the short timer, or the timer at the end of the best
  // matching rule instead; S0, no wait at all, ends dialing at once with it.
  int timer = WinningThread(map, d, best).timer;
  if (timer == 0) {
    d.outcome.timerSeconds = 0;
    return EndDialing(map, d, DialCause::Timer, best);
  }
  d.waitSeconds = timer > 0 ? timer : kShortTimerSeconds;
}

// The classes of ways before the first key, under both readings.
void StartWays(CompiledMap& map) {
  ThreadScratch scratch;
  for (std::size_t later = 0; later < 2; ++later) {
    for (std::size_t i = 0; i < map.rules.size(); ++i) {
      StartWays(map.rules[i], static_cast<int>(i), later == 1, &map.startTie[later],
                map.start[later], scratch);
    }
  }
}

}  // namespace

CompiledMap CompileDigitMap(std::string_view text, const LabelResolver& resolve, bool emptyMatches,
                            ParsedMaps* parsed) {
  CompiledMap map;
  Parsed<DigitMap> rules = ParseDigitMap(text);
  if (rules.error) {
    map.error = CompileError{"", *rules.error, false};
    return map;
  }
  ParsedMaps own;
  ParsedMaps& maps = parsed ? *parsed : own;
  bool hasEmpty = false;
  for (const Rule& rule : rules.value.rules) {
    CompiledProgram compiled = CompileRule(rule, resolve, maps, emptyMatches);
    if (compiled.error && !map.error) map.error = compiled.error;
    hasEmpty = hasEmpty || (compiled.program.choices & Choice::EmptyAlternative);
    map.rules.push_back(std::move(compiled.program));
    map.ruleTexts.emplace_back(text.substr(rule.position, rule.end - rule.position));
  }
  StartWays(map);
  if (hasEmpty && !emptyMatches && !map.error) {
    map.emptyMatching =
        std::make_shared<const CompiledMap>(CompileDigitMap(text, resolve, true, &maps));
  }
  return map;
}

Dialing StartDialing(const CompiledMap& map, Reading reading) {
  Dialing d;
  d.reading = reading;
  const auto later = static_cast<std::size_t>(reading.laterOfEqual ? 1 : 0);
  d.tie = map.startTie[later];
  return d;
}

namespace {

// The later reading decides after the key that `d` has just taken (its
// last step), on the threads that `d` now has: they stand as its own would.
void DecideLater(const CompiledMap& map, Dialing& d) {
  Dialing& later = d.later.front();
  if (later.outcome.end != DialEnd::Dialing) return;
  const DialStep& step = d.steps.back();
  later.outcome.keysUsed = d.outcome.keysUsed;
  std::swap(later.threads, d.threads);
  later.started = d.started;
  if (step.taken) {
    Decide(map, later, step.states);
  } else {
    EndDialing(map, later, DialCause::HashKey, FindWinningWay(map, later, step.states));
  }
  std::swap(later.threads, d.threads);
}

}  // namespace

void PressKey(const CompiledMap& map, Dialing& d, char key) {
  if (d.outcome.end != DialEnd::Dialing) {
    // The later reading would take this key on threads no longer stepped.
    if (!d.later.empty() && d.later.front().outcome.end == DialEnd::Dialing) d.later.clear();
    return;
  }
  // The states before this key are those after the last one.
  std::vector<RuleState> first;
  if (d.steps.empty()) first = States(map, d);
  const std::vector<RuleState>& before = d.steps.empty() ? first : d.steps.back().states;
  DialStep step;
  step.key = key;
  ++d.outcome.keysUsed;
  const WayThreads& live = LiveWays(map, d);
  // "#" ends dialing at once, as the timer running out would, unless a
  // partly matched way takes it as its next key.
  if (key == '#') {
    bool taken = false;
    for (std::size_t k = 0; k < live.classes.size() && !taken; ++k) {
      taken =
          before[k] == RuleState::PM && CanTake(ProgramOf(map, live, k), live.ThreadsOf(k), '#');
    }
    if (!taken) {
      step.taken = false;
      step.states = before;
      EndDialing(map, d, DialCause::HashKey, FindWinningWay(map, d, before));
      step.end = d.outcome.end;
      d.steps.push_back(std::move(step));
      if (!d.later.empty()) DecideLater(map, d);
      return;
    }
  }
  // Only the classes that still match are stepped; one that takes no more
  // keys is left out from here on. The classes of one rule that come to go
  // on alike are merged.
  WayThreads& next = d.stepped;
  next.Clear();
  bool met = false;                          // two threads that would end differently met
  step.states.reserve(live.classes.size());  // mostly as many classes as before the key
  for (std::size_t k = 0; k < live.classes.size();) {
    const int rule = live.classes[k].rule;
    const Program& program = map.rules[static_cast<std::size_t>(rule)];
    const std::size_t first = next.classes.size();
    const std::size_t begin = k;
    while (k < live.classes.size() && live.classes[k].rule == rule) ++k;
    if (!d.started && !program.firstKeys.test(static_cast<unsigned char>(key))) continue;
    StepWays(program, live, begin, k, key, d.reading.laterOfEqual, &met, next, d.scratch);
    for (std::size_t c = first; c < next.classes.size(); ++c) {
      step.states.push_back(StateOf(program, next.ThreadsOf(c)));
      for (const Thread& t : next.ThreadsOf(c)) {
        if (!step.tone.empty()) break;
        if (t.tone >= 0) step.tone = program.TextOf(program.code[static_cast<std::size_t>(t.tone)]);
      }
    }
  }
  std::swap(d.threads, d.stepped);
  d.started = true;
  d.tie = d.tie || met;
  if (met) {
    d.laterAlike = false;
    d.later.clear();
  }
  Decide(map, d, step.states);
  step.end = d.outcome.end;
  step.waitSeconds = d.outcome.end == DialEnd::Dialing ? d.waitSeconds : 0;
  d.steps.push_back(std::move(step));
  if (!d.later.empty()) DecideLater(map, d);
}

// The timer ran out: dialing ends with the best matching way, if any.
void LetTimerRunOut(const CompiledMap& map, Dialing& d) {
  if (d.outcome.end != DialEnd::Dialing) return;
  d.outcome.timerSeconds = d.waitSeconds;
  EndDialing(map, d, DialCause::Timer, FindWinningWay(map, d, States(map, d)));
}

namespace {

// Dialing ends for the keys of `d`: the timer runs out, and the keys after
// those used are kept.
void EndKeys(const CompiledMap& map, std::string_view keys, Dialing& d) {
  LetTimerRunOut(map, d);
  d.outcome.unusedKeys = std::string(keys.substr(std::min(d.outcome.keysUsed, keys.size())));
  if (d.later.empty()) return;
  // The later reading, still here, has taken every key as this one has.
  Dialing& later = d.later.front();
  std::swap(later.threads, d.threads);
  EndKeys(map, keys, later);
  std::swap(later.threads, d.threads);
}

// Follows the later reading beside `d`, which has taken no key yet, where
// the start of the map's ways leaves both alike.
void FollowLater(const CompiledMap& map, Dialing& d) { d.laterAlike = !map.startTie[0]; }

}  // namespace

Dialing DialKeys(const CompiledMap& map, std::string_view keys, Reading reading) {
  Dialing d = StartDialing(map, reading);
  for (char key : keys) PressKey(map, d, key);
  EndKeys(map, keys, d);
  return d;
}

namespace {

// Marks the choices that changed the outcome of `d`, the keys dialed under
// the tester's own reading with the timer run out at the end. `resume`,
// when given, is that dialing after the first `depth` keys: where no equal
// ways that end differently met by then, the reading that keeps the later
// of them goes on from there, since up to there both keep threads at the
// same steps writing the same numbers.
void CompareReadings(const CompiledMap& map, std::string_view keys, Dialing& d,
                     const Dialing* resume = nullptr, std::size_t depth = 0) {
  auto compare = [&map, &d](ModelChoices choice, const DialOutcome& other) {
    if (SameOutcome(map, d.outcome, other)) return;
    d.outcome.choices |= choice;
    d.outcome.otherReadings.push_back(
        {choice, other.end, other.keysUsed, other.rule, other.through, other.number});
  };
  // Only where the other reading could differ is dialing tried again.
  if (d.partialEnd) compare(Choice::PartialAsIndefinite, *d.partialEnd);
  if (d.tie && !d.later.empty()) {
    compare(Choice::FirstOfEqualRules, d.later.front().outcome);
  } else if (d.tie && resume && !resume->tie) {
    Dialing later = *resume;
    later.laterAlike = false;
    later.later.clear();
    later.reading.laterOfEqual = true;
    for (char key : keys.substr(depth)) PressKey(map, later, key);
    EndKeys(map, keys, later);
    compare(Choice::FirstOfEqualRules, later.outcome);
  } else if (d.tie) {
    compare(Choice::FirstOfEqualRules, DialKeys(map, keys, {.laterOfEqual = true}).outcome);
  }
  if (map.emptyMatching) {
    compare(Choice::EmptyAlternative, DialKeys(*map.emptyMatching, keys, Reading{}).outcome);
  }
}

std::size_t CommonStart(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

Dialing DialKeys(const CompiledMap& map, std::string_view keys) {
  Dialing d = StartDialing(map);
  FollowLater(map, d);
  for (char key : keys) PressKey(map, d, key);
  EndKeys(map, keys, d);
  CompareReadings(map, keys, d);
  d.laterAlike = false;
  d.later.clear();
  return d;
}

std::vector<Dialing> DialEach(const CompiledMap& map, std::span<const std::string> keys,
                              std::optional<Reading> one) {
  std::vector<Dialing> out(keys.size());
  // The keys in order, so that those that begin alike stand together; the
  // dialing is kept where the next one parts from the keys being dialed.
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  struct Kept {
    std::size_t depth = 0;
    Dialing dialing;
  };
  std::vector<Kept> kept;
  kept.push_back({0, StartDialing(map, one.value_or(Reading{}))});
  if (!one) FollowLater(map, kept.back().dialing);
  // The buffers of stepping, shared by every dialing of the walk: the
  // dialing being stepped holds them, and copies are kept without them.
  ThreadScratch scratch;
  WayThreads stepped;
  auto lend = [&scratch, &stepped](Dialing& d) {
    std::swap(d.scratch, scratch);
    std::swap(d.stepped, stepped);
  };
  // common[n]: how far the keys n and n + 1 in order agree.
  std::vector<std::size_t> common(order.size(), 0);
  for (std::size_t n = 0; n + 1 < order.size(); ++n) {
    common[n] = CommonStart(keys[order[n]], keys[order[n + 1]]);
  }
  std::vector<std::size_t> wanted;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const std::string_view these = keys[order[n]];
    const std::size_t from = n == 0 ? 0 : common[n - 1];
    // The depths past `from` at which later keys part from these: each
    // goes on from the dialing kept there.
    wanted.clear();
    std::size_t agree = these.size();
    for (std::size_t m = n; m + 1 < order.size(); ++m) {
      agree = std::min(agree, common[m]);
      if (agree <= from) break;
      if (wanted.empty() || wanted.back() != agree) wanted.push_back(agree);
    }
    while (kept.back().depth > from) kept.pop_back();
    Dialing d = kept.back().dialing;
    lend(d);
    for (std::size_t k = from;; ++k) {
      if (std::find(wanted.begin(), wanted.end(), k) != wanted.end()) {
        lend(d);
        kept.push_back({k, d});
        lend(d);
      }
      if (k == these.size()) break;
      PressKey(map, d, these[k]);
    }
    lend(d);
    EndKeys(map, these, d);
    if (!one) {
      // The deepest dialing kept past the first key before equal ways met.
      const Kept* resume = nullptr;
      for (const Kept& k : kept) {
        if (k.depth > 0 && !k.dialing.tie) resume = &k;
      }
      CompareReadings(map, these, d, resume ? &resume->dialing : nullptr,
                      resume ? resume->depth : 0);
    }
    DropThreads(d);
    out[order[n]] = std::move(d);
  }
  return out;
}

void DropThreads(Dialing& d) {
  d.threads = {};
  d.stepped = {};
  d.scratch = {};
  d.laterAlike = false;
  d.later.clear();
}

bool SameOutcome(const CompiledMap& map, const DialOutcome& a, const DialOutcome& b) {
  if (a.end != b.end || a.number != b.number || a.keysUsed != b.keysUsed) return false;
  if (a.rule < 0 || b.rule < 0) return a.rule == b.rule;
  // Two ways written alike read the same to the person at the phone.
  auto texts = [&map](const DialOutcome& o) {
    std::vector<std::string> chain{map.ruleTexts[static_cast<std::size_t>(o.rule)]};
    for (const RulePlace& place : o.through) chain.push_back(place.label + ":" + place.text);
    return chain;
  };
  return texts(a) == texts(b);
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
