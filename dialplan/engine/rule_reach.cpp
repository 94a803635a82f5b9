// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/rule_reach.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace routelark::dialplan {
namespace {

// Keys a phone has come first, so that examples are keyed on a keypad
// wherever the rules allow it.
char Representative(const CharSet& keys) {
  for (char c : std::string_view("0123456789*#+")) {
    if (keys.test(static_cast<unsigned char>(c))) return c;
  }
  for (unsigned c = 33; c < 127; ++c) {
    if (keys.test(c)) return static_cast<char>(c);
  }
  for (unsigned c = 0; c < 256; ++c) {
    if (keys.test(c)) return static_cast<char>(c);
  }
  return '\0';
}

// One key for every class of keys that all the programs' steps treat alike;
// keys that no step takes are left out, and "#" stands alone since it can
// end dialing.
std::vector<char> KeyClasses(std::span<const Program> programs) {
  std::vector<CharSet> sets;
  CharSet taken;
  for (const Program& program : programs) {
    for (const Instruction& inst : program.code) {
      if (inst.op != Op::Match) continue;
      taken |= inst.chars;
      if (std::find(sets.begin(), sets.end(), inst.chars) == sets.end()) sets.push_back(inst.chars);
    }
  }
  CharSet hash;
  hash.set(static_cast<unsigned char>('#'));
  sets.push_back(hash);
  std::vector<CharSet> classes;
  if (taken.any()) classes.push_back(taken);
  for (const CharSet& set : sets) {
    const std::size_t count = classes.size();
    for (std::size_t i = 0; i < count; ++i) {
      CharSet in = classes[i] & set;
      CharSet out = classes[i] & ~set;
      if (in.none() || out.none()) continue;
      classes[i] = in;
      classes.push_back(out);
    }
  }
  std::vector<char> keys;
  for (const CharSet& keyClass : classes) keys.push_back(Representative(keyClass));
  auto rank = [](char c) {
    const std::string_view keypad = "0123456789*#+";
    std::size_t at = keypad.find(c);
    return at == std::string_view::npos ? keypad.size() + static_cast<unsigned char>(c) : at;
  };
  std::sort(keys.begin(), keys.end(), [&](char a, char b) { return rank(a) < rank(b); });
  return keys;
}

bool SamePlaces(const std::vector<RulePlace>& a, const std::vector<RulePlace>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].label != b[i].label || a[i].position != b[i].position) return false;
  }
  return true;
}

// Whether some way through the program matches without entering a rule of
// a referenced map.
bool MatchesOutsidePlaces(const Program& program) {
  std::vector<bool> seen(program.code.size(), false);
  std::vector<int> stack{program.start};
  while (!stack.empty()) {
    const int pc = stack.back();
    stack.pop_back();
    if (pc < 0 || static_cast<std::size_t>(pc) >= program.code.size() ||
        seen[static_cast<std::size_t>(pc)]) {
      continue;
    }
    seen[static_cast<std::size_t>(pc)] = true;
    const Instruction& inst = program.code[static_cast<std::size_t>(pc)];
    if (inst.op == Op::Accept) return true;
    if (inst.op == Op::Enter || inst.op == Op::Fail) continue;
    stack.push_back(inst.next);
    if (inst.op == Op::Split) stack.push_back(inst.alt);
  }
  return false;
}

// The program with only the ways that enter `place` and the referenced
// rules it stands in (all ways for -1): entering any other rule of the
// same list fails.
Program OnlyWay(const Program& program, int place) {
  Program only = program;
  if (place < 0) {
    for (Instruction& inst : only.code) {
      if (inst.op == Op::Enter) inst.op = Op::Fail;
    }
    return only;
  }
  std::vector<int> chain;
  for (int at = place; at >= 0; at = program.places[static_cast<std::size_t>(at)].parent) {
    chain.push_back(at);
  }
  auto inChain = [&](int q) { return std::find(chain.begin(), chain.end(), q) != chain.end(); };
  for (Instruction& inst : only.code) {
    if (inst.op != Op::Enter || inChain(inst.place)) continue;
    const Place& other = program.places[static_cast<std::size_t>(inst.place)];
    for (int member : chain) {
      const Place& mine = program.places[static_cast<std::size_t>(member)];
      if (mine.parent == other.parent && mine.place.label == other.place.label) {
        inst.op = Op::Fail;
      }
    }
  }
  return only;
}

void Put(std::string& key, std::int32_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  key.append(bytes, sizeof value);
}

const WayThreads& LiveOf(const CompiledMap& map, const Dialing& d) {
  return d.started ? d.threads : map.start[0];
}

// What decides the future of dialing: the classes of ways with their
// threads' steps, literals (relative to the least), timers, barring and
// entered rules, and the picks; numbers and tones do not change who wins.
std::string StateKey(const CompiledMap& map, const Dialing& d) {
  const WayThreads& live = LiveOf(map, d);
  int least = 0;
  for (std::size_t i = 0; i < live.threads.size(); ++i) {
    least = i == 0 ? live.threads[i].literals : std::min(least, live.threads[i].literals);
  }
  std::string key;
  Put(key, d.waitSeconds);
  for (std::size_t k = 0; k < live.classes.size(); ++k) {
    const WayThreads::Class& c = live.classes[k];
    key.push_back(c.together ? 'T' : 'C');
    Put(key, c.rule);
    for (const Thread& t : live.ThreadsOf(k)) {
      Put(key, t.pc);
      Put(key, t.literals - least);
      Put(key, t.timer);
      Put(key, t.place);
      key.push_back(t.barred ? 'b' : '-');
    }
    key.push_back('/');
    for (const Pick& p : live.PicksOf(k)) {
      Put(key, p.list);
      Put(key, p.rule);
    }
  }
  return key;
}

// Keeps of a state of dialing only what the next key needs: the steps
// before the last and the buffers go, so that states copy cheaply.
void Trim(Dialing& d) {
  if (d.steps.size() > 1) d.steps.erase(d.steps.begin(), d.steps.end() - 1);
  d.stepped = {};
  d.scratch = {};
  d.partialEnd.reset();
  for (Thread& t : d.threads.threads) t.number.clear();  // who wins does not depend on it
}

struct Search {
  const CompiledMap& map;
  std::size_t workBound;
  ReachAnalysis result{};
  std::size_t work = 0;
  std::vector<char> keys{};
  std::vector<std::vector<int>> waysOf{};  // per rule: its ways in result.ways
  std::vector<Program> onlyWays{};         // per way: its rule with only that way (OnlyWay)
  std::vector<bool> barring{};             // per way: it can pass a barring rule
  ThreadScratch scratch{};

  // The way of rule `rule` whose entered rules are `through`; -1 none.
  int WayOf(int rule, const std::vector<RulePlace>& through) const {
    if (rule < 0) return -1;
    const Program& program = map.rules[static_cast<std::size_t>(rule)];
    for (int w : waysOf[static_cast<std::size_t>(rule)]) {
      const int place = result.ways[static_cast<std::size_t>(w)].place;
      if (SamePlaces(PlacesTo(program, place), through)) return w;
    }
    return -1;
  }
  int WayOfPlace(int rule, int place) const {
    if (rule < 0) return -1;
    for (int w : waysOf[static_cast<std::size_t>(rule)]) {
      if (result.ways[static_cast<std::size_t>(w)].place == place) return w;
    }
    return -1;
  }

  // The way wins: so does every referenced rule it stands in.
  void Selected(int rule, int way) {
    if (way < 0) return;
    const Program& program = map.rules[static_cast<std::size_t>(rule)];
    for (int place = result.ways[static_cast<std::size_t>(way)].place;;) {
      const int w = WayOfPlace(rule, place);
      if (w >= 0) result.ways[static_cast<std::size_t>(w)].selected = true;
      if (place < 0) break;
      place = program.places[static_cast<std::size_t>(place)].parent;
    }
  }

  // Dialing `before` ended as `after` after `typed`: the winner is selected,
  // the other ways that matched there lost to it.
  void Ended(const Dialing& before, const Dialing& after, const std::string& typed, bool byTimer) {
    const DialOutcome& out = after.outcome;
    if (out.end != DialEnd::Dialed && out.end != DialEnd::Barred) return;
    const int winner = WayOf(out.rule, out.through);
    Selected(out.rule, winner);
    if (winner < 0) return;
    const WayThreads& live = LiveOf(map, byTimer ? before : after);
    for (std::size_t k = 0; k < live.classes.size(); ++k) {
      const int rule = live.classes[k].rule;
      const Thread* accepting =
          AcceptingThread(map.rules[static_cast<std::size_t>(rule)], live.ThreadsOf(k));
      if (!accepting) continue;
      const int way = WayOfPlace(rule, accepting->place);
      if (way < 0 || way == winner) continue;
      WayReach& fate = result.ways[static_cast<std::size_t>(way)];
      const bool unbarred = out.end == DialEnd::Dialed && !fate.unbarred.found;
      if (fate.lost.found && !unbarred) continue;
      // Ways that share their threads tell their own only roughly: the way
      // must match the keys by itself.
      const std::optional<Thread> own =
          MatchWhole(onlyWays[static_cast<std::size_t>(way)], typed, false, scratch);
      if (!own) continue;
      if (!fate.lost.found) fate.lost = {true, typed, winner};
      if (unbarred && own->barred) fate.unbarred = {true, typed, winner};
    }
    // A number of literal characters only that the winning way matched
    // exactly, with no timer of its own, waited for the short timer.
    WayReach& won = result.ways[static_cast<std::size_t>(winner)];
    if (!byTimer || out.cause != DialCause::Timer || won.waited.found) return;
    const Program& program = map.rules[static_cast<std::size_t>(out.rule)];
    for (std::size_t k = 0; k < live.classes.size(); ++k) {
      if (live.classes[k].rule != out.rule || live.classes[k].together) continue;
      const Thread* accepting = AcceptingThread(program, live.ThreadsOf(k));
      if (!accepting || WayOfPlace(out.rule, accepting->place) != winner || accepting->timer >= 0 ||
          static_cast<std::size_t>(accepting->literals) != typed.size() ||
          CanTakeMore(program, live.ThreadsOf(k))) {
        continue;
      }
      won.waited = {true, typed, winner};
      won.waitSeconds = out.timerSeconds;
      break;
    }
  }

  static bool Barring(const Program& program) {
    return std::any_of(program.code.begin(), program.code.end(),
                       [](const Instruction& inst) { return inst.op == Op::Bar; });
  }

  // Nothing more can be learned below `d`, reached in `depth` keys: every
  // way still live has won already, a barring one has let a call through
  // already, and no way has matched every key so far literally, as a
  // number that waits must (literals never catch up once a key is not one).
  bool Settled(const Dialing& d, std::size_t depth) const {
    const WayThreads& live = LiveOf(map, d);
    for (const WayThreads::Class& c : live.classes) {
      for (int w : waysOf[static_cast<std::size_t>(c.rule)]) {
        const WayReach& fate = result.ways[static_cast<std::size_t>(w)];
        if (!fate.selected || (barring[static_cast<std::size_t>(w)] && !fate.unbarred.found)) {
          return false;
        }
      }
    }
    for (const Thread& t : live.threads) {
      if (static_cast<std::size_t>(t.literals) >= depth) return false;
    }
    return true;
  }

  void Run() {
    result.everyLength = true;
    keys = KeyClasses(map.rules);
    waysOf.resize(map.rules.size());
    for (std::size_t r = 0; r < map.rules.size(); ++r) {
      const Program& program = map.rules[r];
      if (program.places.empty() || MatchesOutsidePlaces(program)) {
        waysOf[r].push_back(static_cast<int>(result.ways.size()));
        WayReach way;
        way.rule = static_cast<int>(r);
        result.ways.push_back(way);
        onlyWays.push_back(OnlyWay(program, -1));
        barring.push_back(Barring(onlyWays.back()));
      }
      // The entered rules in written order (they are numbered as compiled).
      std::vector<std::vector<std::size_t>> chains;
      std::vector<std::size_t> order;
      for (std::size_t p = 0; p < program.places.size(); ++p) {
        std::vector<std::size_t> chain;
        for (const RulePlace& at : PlacesTo(program, static_cast<int>(p))) {
          chain.push_back(at.position);
        }
        chains.push_back(std::move(chain));
        order.push_back(p);
      }
      std::stable_sort(order.begin(), order.end(),
                       [&](std::size_t a, std::size_t b) { return chains[a] < chains[b]; });
      for (std::size_t p : order) {
        waysOf[r].push_back(static_cast<int>(result.ways.size()));
        WayReach way;
        way.rule = static_cast<int>(r);
        way.place = static_cast<int>(p);
        result.ways.push_back(way);
        onlyWays.push_back(OnlyWay(program, static_cast<int>(p)));
        barring.push_back(Barring(onlyWays.back()));
      }
    }
    // Depth first, so that a way's whole run is followed early; a state is
    // followed again when reached in fewer keys, so the bound on keys stays
    // exact.
    std::unordered_map<std::string, std::size_t> seen;  // state -> fewest keys it was reached in
    struct Node {
      std::string typed;
      Dialing dialing;
    };
    std::vector<Node> stack;
    Dialing start = StartDialing(map);
    if (start.outcome.end != DialEnd::Dialing) {
      result.analysed = true;
      return;
    }
    seen.emplace(StateKey(map, start), 0u);
    stack.push_back({"", std::move(start)});
    std::vector<Node> successors;
    while (!stack.empty()) {
      Node node = std::move(stack.back());
      stack.pop_back();
      ++result.states;
      const std::size_t depth = node.typed.size();
      if (depth > 0 && Settled(node.dialing, depth)) continue;
      if (depth > 0) {
        Dialing timed = node.dialing;
        LetTimerRunOut(map, timed);
        Ended(node.dialing, timed, node.typed, true);
      }
      successors.clear();
      for (char key : keys) {
        if (++work > workBound) {
          result = ReachAnalysis{};
          return;
        }
        Dialing next = node.dialing;
        PressKey(map, next, key);
        std::string typed = node.typed + key;
        if (next.outcome.end != DialEnd::Dialing) {
          Ended(node.dialing, next, typed, false);
          continue;
        }
        if (LiveOf(map, next).classes.empty()) continue;
        Trim(next);
        if (depth + 1 > kReachMostKeys) {
          result.everyLength = false;
          continue;
        }
        auto [at, added] = seen.try_emplace(StateKey(map, next), depth + 1);
        if (!added && at->second <= depth + 1) continue;
        at->second = depth + 1;
        successors.push_back({std::move(typed), std::move(next)});
      }
      // The first key class is followed first.
      for (auto it = successors.rbegin(); it != successors.rend(); ++it)
        stack.push_back(std::move(*it));
    }
    result.analysed = true;
  }
};

}  // namespace

ReachAnalysis AnalyseReach(const CompiledMap& map, std::size_t workBound) {
  Search search{map, workBound};
  search.Run();
  return std::move(search.result);
}

int WayOfOutcome(const CompiledMap& map, const ReachAnalysis& reach, const DialOutcome& outcome) {
  if (outcome.rule < 0 || outcome.end == DialEnd::Failed) return -1;
  const Program& program = map.rules[static_cast<std::size_t>(outcome.rule)];
  for (std::size_t w = 0; w < reach.ways.size(); ++w) {
    if (reach.ways[w].rule != outcome.rule) continue;
    if (SamePlaces(PlacesTo(program, reach.ways[w].place), outcome.through)) {
      return static_cast<int>(w);
    }
  }
  return -1;
}

std::optional<std::string> ShortestMatch(const Program& program, int place) {
  return ShortestMatch(OnlyWay(program, place));
}

std::optional<std::string> ShortestMatch(const Program& program) {
  const std::vector<char> keys = KeyClasses(std::span<const Program>(&program, 1));
  ThreadScratch scratch;
  Threads start;
  StartThreadsInto(program, Preference::WrittenOrder, false, nullptr, start, scratch);
  auto pcs = [](const Threads& threads) {
    std::vector<int> at;
    for (const Thread& t : threads) at.push_back(t.pc);
    std::sort(at.begin(), at.end());
    return at;
  };
  std::map<std::vector<int>, bool> seen;
  std::deque<std::pair<std::string, Threads>> queue;
  seen[pcs(start)] = true;
  queue.emplace_back("", std::move(start));
  while (!queue.empty()) {
    auto [typed, threads] = std::move(queue.front());
    queue.pop_front();
    if (AcceptingThread(program, threads)) return typed;
    if (typed.size() == kReachMostKeys) continue;
    for (char key : keys) {
      Threads next;
      Threads from = threads;
      StepThreadsFrom(program, from, key, Preference::WrittenOrder, false, nullptr, next, scratch);
      if (next.empty() || !seen.emplace(pcs(next), true).second) continue;
      queue.emplace_back(typed + key, std::move(next));
    }
  }
  return std::nullopt;
}

}  // namespace routelark::dialplan
