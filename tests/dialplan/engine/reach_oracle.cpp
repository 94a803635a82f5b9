// SPDX-License-Identifier: Apache-2.0
// The reach analysis as first written: every state of dialing copied
// whole and stepped by PressKey itself. Slow, but plainly what dialing
// does, so that the analysis can be held against it.
#include "tests/dialplan/engine/reach_oracle.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "dialplan/engine/reach_ways.h"

namespace routelark::dialplan {
namespace {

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
  ReachWays w = WaysToFollow(map);
  ReachAnalysis result{};
  std::size_t work = 0;
  ThreadScratch scratch{};

  // Dialing `before` ended as `after` after `typed`: the winner is selected,
  // the other ways that matched there lost to it.
  void Ended(const Dialing& before, const Dialing& after, const std::string& typed, bool byTimer) {
    const DialOutcome& out = after.outcome;
    if (out.end != DialEnd::Dialed && out.end != DialEnd::Barred) return;
    const int winner = w.WayOf(map, out.rule, out.through);
    w.Selected(map, out.rule, winner);
    if (winner < 0) return;
    const WayThreads& live = LiveOf(map, byTimer ? before : after);
    for (std::size_t k = 0; k < live.classes.size(); ++k) {
      const int rule = live.classes[k].rule;
      const Thread* accepting =
          AcceptingThread(map.rules[static_cast<std::size_t>(rule)], live.ThreadsOf(k));
      if (!accepting) continue;
      const int way = w.WayOfPlace(rule, accepting->place);
      if (way < 0 || way == winner) continue;
      WayReach& fate = w.ways[static_cast<std::size_t>(way)];
      const bool unbarred = out.end == DialEnd::Dialed && !fate.unbarred.found;
      if (fate.lost.found && !unbarred) continue;
      // Ways that share their threads tell their own only roughly: the way
      // must match the keys by itself.
      const std::optional<Thread> own = MatchWhole(w.OnlyWayOf(map, way), typed, false, scratch);
      if (!own) continue;
      if (!fate.lost.found) fate.lost = {true, typed, winner};
      if (unbarred && own->barred) fate.unbarred = {true, typed, winner};
    }
    // A number of literal characters only that the winning way matched
    // exactly, with no timer of its own, waited for the short timer.
    WayReach& won = w.ways[static_cast<std::size_t>(winner)];
    if (!byTimer || out.cause != DialCause::Timer || won.waited.found) return;
    const Program& program = map.rules[static_cast<std::size_t>(out.rule)];
    for (std::size_t k = 0; k < live.classes.size(); ++k) {
      if (live.classes[k].rule != out.rule || live.classes[k].together) continue;
      const Thread* accepting = AcceptingThread(program, live.ThreadsOf(k));
      if (!accepting || w.WayOfPlace(out.rule, accepting->place) != winner ||
          accepting->timer >= 0 || static_cast<std::size_t>(accepting->literals) != typed.size() ||
          CanTakeMore(program, live.ThreadsOf(k))) {
        continue;
      }
      won.waited = {true, typed, winner};
      won.waitSeconds = out.timerSeconds;
      break;
    }
  }

  // Nothing more can be learned below `d`, reached in `depth` keys: every
  // way still live has won already, a barring one has let a call through
  // already, and no way has matched every key so far literally, as a
  // number that waits must (literals never catch up once a key is not one).
  bool Settled(const Dialing& d, std::size_t depth) const {
    const WayThreads& live = LiveOf(map, d);
    for (const WayThreads::Class& c : live.classes) {
      for (int way : w.waysOf[static_cast<std::size_t>(c.rule)]) {
        const WayReach& fate = w.ways[static_cast<std::size_t>(way)];
        if (!fate.selected || (w.barring[static_cast<std::size_t>(way)] && !fate.unbarred.found)) {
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
      result.ways = std::move(w.ways);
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
      for (char key : w.keys) {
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
    result.ways = std::move(w.ways);
    result.analysed = true;
  }
};

}  // namespace

ReachAnalysis ReachByCopiedStates(const CompiledMap& map, std::size_t workBound) {
  Search search{map, workBound};
  search.Run();
  return std::move(search.result);
}

}  // namespace routelark::dialplan
