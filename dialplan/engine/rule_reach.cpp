#include "dialplan/engine/rule_reach.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <span>
#include <unordered_map>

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

// What decides the future of dialing from here: per live way its threads'
// steps, literal counts (relative to the least, since only comparisons
// matter), timers and barring. Numbers and tones do not change who wins.
std::string StateKey(const WayThreads& live) {
  int least = 0;
  bool first = true;
  for (const Thread& t : live.threads) {
    least = first ? t.literals : std::min(least, t.literals);
    first = false;
  }
  std::string key;
  std::vector<const Thread*> sorted;
  for (std::size_t k = 0; k < live.ways.size(); ++k) {
    Put(key, live.ways[k]);
    sorted.clear();
    for (const Thread& t : live.Of(k)) sorted.push_back(&t);
    std::sort(sorted.begin(), sorted.end(),
              [](const Thread* a, const Thread* b) { return a->pc < b->pc; });
    Put(key, static_cast<std::int32_t>(sorted.size()));
    for (const Thread* t : sorted) {
      Put(key, t->pc);
      Put(key, t->literals - least);
      Put(key, t->timer);
      key.push_back(t->barred ? 'b' : '-');
    }
  }
  return key;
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

struct Search {
  const CompiledMap& map;
  std::size_t workBound;
  ReachAnalysis result;
  std::vector<Node> nodes;
  std::size_t work = 0;
  ThreadScratch scratch;
  // Per way and step: the key classes a Match step takes, when there are
  // few enough classes for a mask (`grouped`).
  std::vector<std::vector<std::uint64_t>> masks;
  bool grouped = false;

  void Masks(const std::vector<char>& keys) {
    grouped = keys.size() <= 64;
    masks.resize(map.rules.size());
    for (std::size_t way = 0; way < map.rules.size(); ++way) {
      const Program& program = map.rules[way];
      masks[way].assign(program.code.size(), 0);
      for (std::size_t pc = 0; pc < program.code.size(); ++pc) {
        const Instruction& inst = program.code[pc];
        if (inst.op != Op::Match || !grouped) continue;
        for (std::size_t c = 0; c < keys.size(); ++c) {
          if (inst.chars.test(static_cast<unsigned char>(keys[c])))
            masks[way][pc] |= std::uint64_t{1} << c;
        }
      }
    }
  }

  // The ways' states and accepting threads at a node.
  struct Look {
    std::vector<RuleState> states;         // per live way
    std::vector<const Thread*> accepting;  // per live way
    int best = -1;                         // index into the live ways
  };

  Look LookAt(const WayThreads& live) const {
    Look look;
    int bestExact = 0, bestLiterals = 0;
    for (std::size_t k = 0; k < live.ways.size(); ++k) {
      const Program& program = map.rules[static_cast<std::size_t>(live.ways[k])];
      RuleState state = StateOf(program, live.Of(k));
      const Thread* accepting = AcceptingThread(program, live.Of(k));
      look.states.push_back(state);
      look.accepting.push_back(accepting);
      if (!accepting) continue;
      int exact = state == RuleState::EM ? 1 : 0;
      if (look.best < 0 || exact > bestExact ||
          (exact == bestExact && accepting->literals > bestLiterals)) {
        look.best = static_cast<int>(k);
        bestExact = exact;
        bestLiterals = accepting->literals;
      }
    }
    return look;
  }

  // Dialing ends here with the live way `best`.
  void Decided(const WayThreads& live, const Look& look, int node) {
    const auto best = static_cast<std::size_t>(look.best);
    const int winner = live.ways[best];
    result.ways[static_cast<std::size_t>(winner)].selected = true;
    const bool winnerBars = look.accepting[best]->barred;
    for (std::size_t k = 0; k < live.ways.size(); ++k) {
      if (k == best || !look.accepting[k]) continue;
      WayReach& way = result.ways[static_cast<std::size_t>(live.ways[k])];
      if (!way.lost.found) way.lost = {true, KeysOf(nodes, node), winner};
      if (look.accepting[k]->barred && !winnerBars && !way.unbarred.found) {
        way.unbarred = {true, KeysOf(nodes, node), winner};
      }
    }
  }

  // Follows dialing from a node; false once the work bound is passed.
  bool Expand(const WayThreads& live, const Look& look, int node, const std::vector<char>& keys,
              std::unordered_map<std::string, int>& seen,
              std::deque<std::pair<int, WayThreads>>& queue) {
    const std::size_t depth = nodes[static_cast<std::size_t>(node)].depth;
    // Keys that every live thread treats alike lead to the same state: one
    // of them stands for all.
    std::vector<std::uint64_t> taking;  // per live thread: the classes its step takes
    taking.reserve(live.threads.size());
    for (std::size_t k = 0; k < live.ways.size(); ++k) {
      const auto way = static_cast<std::size_t>(live.ways[k]);
      for (const Thread& t : live.Of(k))
        taking.push_back(masks[way][static_cast<std::size_t>(t.pc)]);
    }
    std::vector<std::size_t> standing;  // classes that stand for others
    for (std::size_t c = 0; c < keys.size(); ++c) {
      const char key = keys[c];
      if (grouped) {
        const std::uint64_t bit = std::uint64_t{1} << c;
        bool any = false;
        for (std::uint64_t m : taking) any = any || (m & bit);
        if (!any) continue;
        bool same = false;
        for (std::size_t r : standing) {
          if (keys[r] == '#' || key == '#') continue;
          same = true;
          for (std::uint64_t m : taking) {
            if (((m >> c) & 1) != ((m >> r) & 1)) {
              same = false;
              break;
            }
          }
          if (same) break;
        }
        if (same) continue;
        standing.push_back(c);
      }
      if (key == '#') {
        bool taken = false;
        for (std::size_t k = 0; k < live.ways.size() && !taken; ++k) {
          taken = look.states[k] == RuleState::PM &&
                  CanTake(map.rules[static_cast<std::size_t>(live.ways[k])], live.Of(k), '#');
        }
        if (!taken) continue;
      }
      WayThreads next;
      for (std::size_t k = 0; k < live.ways.size(); ++k) {
        const Program& program = map.rules[static_cast<std::size_t>(live.ways[k])];
        const std::size_t from = next.threads.size();
        work += live.Of(k).size();
        StepThreadsInto(program, live.Of(k), key, Preference::MostLiterals, false, nullptr,
                        next.threads, scratch);
        if (next.threads.size() == from) continue;
        next.ways.push_back(live.ways[k]);
        next.ends.push_back(next.threads.size());
      }
      if (work > workBound) return false;
      if (next.ways.empty()) continue;
      if (depth == kReachMostKeys) {
        result.everyLength = false;
        return true;
      }
      auto [at, added] = seen.try_emplace(StateKey(next), static_cast<int>(nodes.size()));
      if (!added) continue;
      nodes.push_back({node, key, depth + 1});
      queue.emplace_back(at->second, std::move(next));
    }
    return true;
  }

  void Run() {
    result.ways.assign(map.rules.size(), {});
    result.everyLength = true;
    std::vector<char> keys = KeyClasses(map.rules);
    Masks(keys);
    WayThreads start = map.start[0];
    if (start.ways.empty()) {
      for (std::size_t i = 0; i < map.rules.size(); ++i) {
        const std::size_t from = start.threads.size();
        StartThreadsInto(map.rules[i], Preference::MostLiterals, false, nullptr, start.threads,
                         scratch);
        if (start.threads.size() == from) continue;
        start.ways.push_back(static_cast<int>(i));
        start.ends.push_back(start.threads.size());
      }
    }
    std::unordered_map<std::string, int> seen;
    std::deque<std::pair<int, WayThreads>> queue;
    nodes.push_back({});
    seen.emplace(StateKey(start), 0);
    queue.emplace_back(0, std::move(start));
    while (!queue.empty()) {
      auto [node, live] = std::move(queue.front());
      queue.pop_front();
      if (live.ways.size() == 1) {
        // Alone, a way wins as soon as it matches, which every live thread
        // can still do: nothing more to learn down here.
        result.ways[static_cast<std::size_t>(live.ways.front())].selected = true;
        continue;
      }
      const Look look = LookAt(live);
      const bool keyed = nodes[static_cast<std::size_t>(node)].depth > 0;
      int exact = 0, open = 0;
      for (RuleState s : look.states) {
        exact += s == RuleState::EM;
        open += s == RuleState::IM || s == RuleState::PM;
      }
      if (keyed && exact > 0 && open == 0) {
        Decided(live, look, node);
        continue;
      }
      if (look.best >= 0) {
        const Thread& best = *look.accepting[static_cast<std::size_t>(look.best)];
        if (keyed && best.timer == 0) {
          Decided(live, look, node);
          continue;
        }
        // Dialing waits here; when the timer runs out the best way wins.
        WayReach& way =
            result.ways[static_cast<std::size_t>(live.ways[static_cast<std::size_t>(look.best)])];
        const std::size_t depth = nodes[static_cast<std::size_t>(node)].depth;
        if (keyed && best.timer < 0 && !way.waited.found &&
            look.states[static_cast<std::size_t>(look.best)] == RuleState::EM &&
            static_cast<std::size_t>(best.literals) == depth) {
          way.waited = {true, KeysOf(nodes, node), live.ways[static_cast<std::size_t>(look.best)]};
          way.waitSeconds = kShortTimerSeconds;
        }
        Decided(live, look, node);
      }
      if (!Expand(live, look, node, keys, seen, queue)) {
        result = ReachAnalysis{};
        result.states = nodes.size();
        return;
      }
    }
    result.analysed = true;
    result.states = nodes.size();
  }
};

}  // namespace

ReachAnalysis AnalyseReach(const CompiledMap& map, std::size_t workBound) {
  Search search{map, workBound, {}, {}, 0, {}, {}, false};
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
