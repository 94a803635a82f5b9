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

RuleState StateOf(const Program& program, std::span<const Thread> threads) {
  if (threads.empty()) return RuleState::MM;
  if (!AcceptingThread(program, threads)) return RuleState::PM;
  return CanTakeMore(program, threads) ? RuleState::IM : RuleState::EM;
}

void Put(std::string& key, std::int32_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  key.append(bytes, sizeof value);
}

struct Node {
  int parent = -1;
  char key = '\0';
  std::size_t depth = 0;
};

std::string KeysOf(const std::vector<Node>& nodes, int at) {
  std::string keys;
  for (; at >= 0 && nodes[static_cast<std::size_t>(at)].parent >= 0;
       at = nodes[static_cast<std::size_t>(at)].parent) {
    keys.push_back(nodes[static_cast<std::size_t>(at)].key);
  }
  std::reverse(keys.begin(), keys.end());
  return keys;
}

// The threads of one way after some keys, with their literal counts taken
// relative to the least (which the map's state keeps per way). What decides
// the way's future: the threads' steps in order, literals, timers and
// barring; numbers and tones do not change who wins, so they are dropped.
struct WayState {
  int way = -1;
  Threads threads;
  RuleState state = RuleState::MM;
  int acceptLiterals = 0;  // relative, when it accepts
  int acceptTimer = -1;
  bool acceptBarred = false;
  bool takesHash = false;
  std::vector<std::uint8_t> local;  // per key class: which keys the threads tell apart
  std::vector<int> next;            // per key class: the state after it, -1 none, -2 unknown
  std::vector<int> delta;           // per key class: what the least literal count grows by
  int shape = -1;  // way states whose futures are alike, whichever ways they are of, share it
};

// One state of the whole map: per live way its state and the least
// literal count of its threads, relative to the least of all.
struct Live {
  std::vector<int> ways;  // way state ids, in written order of the ways
  std::vector<int> offsets;
};

std::string LiveKey(const Live& live) {
  std::string key;
  key.reserve(live.ways.size() * 8);
  for (std::size_t k = 0; k < live.ways.size(); ++k) {
    Put(key, live.ways[k]);
    Put(key, live.offsets[k]);
  }
  return key;
}

struct Search {
  const CompiledMap& map;
  std::size_t workBound;
  ReachAnalysis result{};
  std::vector<Node> nodes{};
  std::size_t work = 0;
  ThreadScratch scratch{};
  std::vector<char> keys{};
  std::vector<WayState> wayStates{};
  std::unordered_map<std::string, int> wayStateIds{};
  // Per way: every key it takes is a literal character, so each number it
  // matches is one written out.
  std::vector<bool> literalOnly{};
  std::vector<std::uint32_t> seenMarks{};

  // What the way's future depends on, as a number: the steps its threads can
  // still reach, numbered in the order they are met, and the threads on them.
  std::vector<CharSet> charSets{};
  std::unordered_map<std::string, int> shapes{};
  int ShapeOf(const Program& program, const Threads& threads) {
    std::unordered_map<int, int> number;
    std::vector<int> order;
    auto visit = [&](int pc) {
      if (pc < 0 || static_cast<std::size_t>(pc) >= program.code.size()) return -1;
      auto [at, added] = number.try_emplace(pc, static_cast<int>(order.size()));
      if (added) order.push_back(pc);
      return at->second;
    };
    for (const Thread& t : threads) visit(t.pc);
    std::string shape;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const auto pc = static_cast<std::size_t>(order[k]);
      const Instruction& inst = program.code[pc];
      Put(shape, static_cast<std::int32_t>(inst.op));
      Put(shape, program.live[pc] ? 1 : 0);
      if (inst.op == Op::Match) {
        auto found = std::find(charSets.begin(), charSets.end(), inst.chars);
        if (found == charSets.end()) found = charSets.insert(charSets.end(), inst.chars);
        Put(shape, static_cast<std::int32_t>(found - charSets.begin()));
        Put(shape, inst.literal ? 1 : 0);
      }
      if (inst.op == Op::Timer) Put(shape, inst.seconds);
      if (inst.op != Op::Accept && inst.op != Op::Fail) Put(shape, visit(inst.next));
      if (inst.op == Op::Split) Put(shape, visit(inst.alt));
    }
    shape.push_back('|');
    for (const Thread& t : threads) {
      Put(shape, number[t.pc]);
      Put(shape, t.literals);
      Put(shape, t.timer);
      shape.push_back(t.barred ? 'b' : '-');
    }
    return shapes.try_emplace(std::move(shape), static_cast<int>(shapes.size())).first->second;
  }

  // A way whose state is the twin of an earlier live way's (alike, with as
  // many literals) moves in step with it and always loses to it, the
  // earlier winning between equals: it is left out from here on.
  std::unordered_set<std::uint64_t> twins{};
  void DropTwins(Live& live) {
    twins.clear();
    std::size_t to = 0;
    for (std::size_t k = 0; k < live.ways.size(); ++k) {
      const std::uint64_t twin = (static_cast<std::uint64_t>(Of(live.ways[k]).shape) << 32) |
                                 static_cast<std::uint32_t>(live.offsets[k]);
      if (!twins.insert(twin).second) continue;
      live.ways[to] = live.ways[k];
      live.offsets[to] = live.offsets[k];
      ++to;
    }
    live.ways.resize(to);
    live.offsets.resize(to);
  }

  // The id of a way's state for `threads` (stepped or started), and the
  // least literal count it had; -1 when there are none.
  int WayStateOf(int way, Threads&& threads, int* least) {
    if (threads.empty()) return -1;
    int low = threads.front().literals;
    for (const Thread& t : threads) low = std::min(low, t.literals);
    *least = low;
    std::string key;
    Put(key, way);
    for (Thread& t : threads) {
      t.literals -= low;
      t.number.clear();
      t.tone = -1;
      Put(key, t.pc);
      Put(key, t.literals);
      Put(key, t.timer);
      key.push_back(t.barred ? 'b' : '-');
    }
    auto [at, added] = wayStateIds.try_emplace(std::move(key), static_cast<int>(wayStates.size()));
    if (!added) return at->second;
    const Program& program = map.rules[static_cast<std::size_t>(way)];
    WayState ws;
    ws.way = way;
    ws.state = StateOf(program, threads);
    if (const Thread* accepting = AcceptingThread(program, threads)) {
      ws.acceptLiterals = accepting->literals;
      ws.acceptTimer = accepting->timer;
      ws.acceptBarred = accepting->barred;
    }
    ws.takesHash = CanTake(program, threads, '#');
    // Key classes that every thread treats alike get the same local mark.
    std::vector<std::uint64_t> signature(keys.size(), 0);
    for (std::size_t i = 0; i < threads.size(); ++i) {
      const Instruction& inst = program.code[static_cast<std::size_t>(threads[i].pc)];
      if (inst.op != Op::Match) continue;
      for (std::size_t c = 0; c < keys.size(); ++c) {
        if (inst.chars.test(static_cast<unsigned char>(keys[c]))) {
          signature[c] ^= (std::uint64_t{1} << (i % 64)) * (1 + i / 64);
        }
      }
    }
    ws.local.assign(keys.size(), 0);
    std::vector<std::uint64_t> marks;
    for (std::size_t c = 0; c < keys.size(); ++c) {
      auto found = std::find(marks.begin(), marks.end(), signature[c]);
      ws.local[c] = static_cast<std::uint8_t>(std::min<std::size_t>(found - marks.begin(), 255));
      if (found == marks.end()) marks.push_back(signature[c]);
    }
    ws.next.assign(keys.size(), -2);
    ws.delta.assign(keys.size(), 0);
    ws.shape = ShapeOf(program, threads);
    ws.threads = std::move(threads);
    wayStates.push_back(std::move(ws));
    return static_cast<int>(wayStates.size()) - 1;
  }

  // The way state after key class `c`, and how much its least literal count grows.
  int Step(int id, std::size_t c, int* grows) {
    auto at = static_cast<std::size_t>(id);
    if (wayStates[at].next[c] == -2) {
      ++work;
      const WayState& ws = wayStates[at];
      Threads out;
      StepThreadsInto(map.rules[static_cast<std::size_t>(ws.way)], ws.threads, keys[c],
                      Preference::MostLiterals, false, nullptr, out, scratch);
      int least = 0;
      const int way = ws.way;
      const int next = WayStateOf(way, std::move(out), &least);
      wayStates[at].next[c] = next;
      wayStates[at].delta[c] = least;
    }
    *grows = wayStates[at].delta[c];
    return wayStates[at].next[c];
  }

  const WayState& Of(int id) const { return wayStates[static_cast<std::size_t>(id)]; }

  // The live way that would win now (-1: none): the exact match before the
  // indefinite one, then more literals, then the one written first.
  int Best(const Live& live) const {
    int best = -1, bestExact = 0, bestLiterals = 0;
    for (std::size_t k = 0; k < live.ways.size(); ++k) {
      const WayState& ws = Of(live.ways[k]);
      if (ws.state != RuleState::EM && ws.state != RuleState::IM) continue;
      const int exact = ws.state == RuleState::EM ? 1 : 0;
      const int literals = live.offsets[k] + ws.acceptLiterals;
      if (best < 0 || exact > bestExact || (exact == bestExact && literals > bestLiterals)) {
        best = static_cast<int>(k);
        bestExact = exact;
        bestLiterals = literals;
      }
    }
    return best;
  }

  // Dialing ends here with the live way `best`.
  void Decided(const Live& live, std::size_t best, int node) {
    const WayState& winner = Of(live.ways[best]);
    result.ways[static_cast<std::size_t>(winner.way)].selected = true;
    for (std::size_t k = 0; k < live.ways.size(); ++k) {
      const WayState& ws = Of(live.ways[k]);
      if (k == best || (ws.state != RuleState::EM && ws.state != RuleState::IM)) continue;
      WayReach& way = result.ways[static_cast<std::size_t>(ws.way)];
      if (!way.lost.found) way.lost = {true, KeysOf(nodes, node), winner.way};
      if (ws.acceptBarred && !winner.acceptBarred && !way.unbarred.found) {
        way.unbarred = {true, KeysOf(nodes, node), winner.way};
      }
    }
  }

  void Run() {
    result.ways.assign(map.rules.size(), {});
    result.everyLength = true;
    keys = KeyClasses(map.rules);
    for (const Program& program : map.rules) {
      literalOnly.push_back(std::all_of(
          program.code.begin(), program.code.end(),
          [](const Instruction& inst) { return inst.op != Op::Match || inst.literal; }));
    }
    Live start;
    int least0 = 0;
    bool anyStart = false;
    for (std::size_t i = 0; i < map.rules.size(); ++i) {
      Threads threads;
      StartThreadsInto(map.rules[i], Preference::MostLiterals, false, nullptr, threads, scratch);
      int least = 0;
      const int id = WayStateOf(static_cast<int>(i), std::move(threads), &least);
      if (id < 0) continue;
      start.ways.push_back(id);
      start.offsets.push_back(least);
      least0 = anyStart ? std::min(least0, least) : least;
      anyStart = true;
    }
    for (int& offset : start.offsets) offset -= least0;
    DropTwins(start);
    // Depth first, so that a way's whole run is followed early and branches
    // where every live way has won already are cut; a state is followed
    // again when reached in fewer keys, so the bound on keys stays exact.
    std::unordered_map<std::string, std::size_t> seen;  // state -> fewest keys it was reached in
    std::vector<std::pair<int, Live>> queue;
    std::vector<std::pair<int, Live>> successors;
    nodes.push_back({});
    seen.emplace(LiveKey(start), 0u);
    queue.emplace_back(0, std::move(start));
    std::vector<std::size_t> standing;
    std::vector<std::uint32_t> group;
    seenMarks.assign(keys.size(), 0);
    while (!queue.empty()) {
      auto [node, live] = std::move(queue.back());
      queue.pop_back();
      if (live.ways.size() == 1) {
        // Alone, a way wins as soon as it matches, which every live thread
        // can still do: nothing more to learn down here.
        result.ways[static_cast<std::size_t>(Of(live.ways.front()).way)].selected = true;
        continue;
      }
      // Ways never come back once they stop matching: when every live way
      // has won somewhere, what follows can tell nothing new about which win.
      if (std::all_of(live.ways.begin(), live.ways.end(), [&](int id) {
            return result.ways[static_cast<std::size_t>(Of(id).way)].selected;
          })) {
        continue;
      }
      const std::size_t depth = nodes[static_cast<std::size_t>(node)].depth;
      int exact = 0, open = 0;
      for (int id : live.ways) {
        exact += Of(id).state == RuleState::EM;
        open += Of(id).state == RuleState::IM || Of(id).state == RuleState::PM;
      }
      const int best = Best(live);
      if (depth > 0 && exact > 0 && open == 0) {
        Decided(live, static_cast<std::size_t>(best), node);
        continue;
      }
      if (best >= 0) {
        const auto b = static_cast<std::size_t>(best);
        const WayState& winner = Of(live.ways[b]);
        if (depth > 0 && winner.acceptTimer == 0) {
          Decided(live, b, node);
          continue;
        }
        // Dialing waits here; when the timer runs out the best way wins.
        WayReach& way = result.ways[static_cast<std::size_t>(winner.way)];
        if (depth > 0 && winner.acceptTimer < 0 && !way.waited.found &&
            winner.state == RuleState::EM && literalOnly[static_cast<std::size_t>(winner.way)]) {
          way.waited = {true, KeysOf(nodes, node), winner.way};
          way.waitSeconds = kShortTimerSeconds;
        }
        Decided(live, b, node);
      }
      // Keys that every live way's threads treat alike lead to the same
      // state: one of them stands for all. The classes are split by each
      // way's marks in turn.
      group.assign(keys.size(), 0);
      for (int id : live.ways) {
        const std::vector<std::uint8_t>& local = Of(id).local;
        bool split = false;
        for (std::size_t c = 1; c < keys.size() && !split; ++c) split = local[c] != local[0];
        if (!split) continue;
        std::size_t groups = 0;
        for (std::size_t c = 0; c < keys.size(); ++c) {
          const std::uint32_t mark = group[c] * 256u + local[c];
          std::size_t g = 0;
          while (g < groups && seenMarks[g] != mark) ++g;
          if (g == groups) seenMarks[groups++] = mark;
          group[c] = static_cast<std::uint32_t>(g);
        }
      }
      standing.clear();
      for (std::size_t c = 0; c < keys.size(); ++c) {
        bool same = false;
        for (std::size_t r : standing) {
          same = keys[r] != '#' && keys[c] != '#' && group[r] == group[c];
          if (same) break;
        }
        if (!same) standing.push_back(c);
      }
      successors.clear();
      for (std::size_t c : standing) {
        if (keys[c] == '#') {
          bool taken = false;
          for (int id : live.ways)
            taken = taken || (Of(id).state == RuleState::PM && Of(id).takesHash);
          if (!taken) continue;
        }
        Live next;
        int least = 0;
        bool any = false;
        for (std::size_t k = 0; k < live.ways.size(); ++k) {
          int grows = 0;
          const int id = Step(live.ways[k], c, &grows);
          if (id < 0) continue;
          next.ways.push_back(id);
          next.offsets.push_back(live.offsets[k] + grows);
          least = any ? std::min(least, next.offsets.back()) : next.offsets.back();
          any = true;
        }
        work += live.ways.size();
        if (work > workBound) {
          result = ReachAnalysis{};
          result.states = nodes.size();
          return;
        }
        if (!any) continue;
        if (depth == kReachMostKeys) {
          result.everyLength = false;
          break;
        }
        for (int& offset : next.offsets) offset -= least;
        DropTwins(next);
        auto [at, added] = seen.try_emplace(LiveKey(next), depth + 1);
        if (!added && at->second <= depth + 1) continue;
        at->second = depth + 1;
        nodes.push_back({node, keys[c], depth + 1});
        successors.emplace_back(static_cast<int>(nodes.size()) - 1, std::move(next));
      }
      // The first key class is followed first.
      for (auto it = successors.rbegin(); it != successors.rend(); ++it)
        queue.push_back(std::move(*it));
    }
    result.analysed = true;
    result.states = nodes.size();
  }
};

}  // namespace

ReachAnalysis AnalyseReach(const CompiledMap& map, std::size_t workBound) {
  Search search{map, workBound};
  search.Run();
  return std::move(search.result);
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
      StepThreadsInto(program, threads, key, Preference::WrittenOrder, false, nullptr, next,
                      scratch);
      if (next.empty() || !seen.emplace(pcs(next), true).second) continue;
      queue.emplace_back(typed + key, std::move(next));
    }
  }
  return std::nullopt;
}

}  // namespace routelark::dialplan
