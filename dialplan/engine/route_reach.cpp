// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/route_reach.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace routelark::dialplan {
namespace {

// The caller's own number in a rewritten number: any characters at all.
constexpr std::string_view kCaller = "$1";

constexpr std::string_view kKeypad = "0123456789*#+";

// A key of `keys`, keypad keys first, so that examples can be keyed.
char KeypadFirst(const CharSet& keys) {
  for (char c : kKeypad) {
    if (keys.test(static_cast<unsigned char>(c))) return c;
  }
  for (unsigned c = 0; c < 256; ++c) {
    if (keys.test((c + 33) % 256)) return static_cast<char>((c + 33) % 256);
  }
  return '\0';
}

// Where a class's first key comes when examples are keyed: "0" first.
std::size_t KeyRank(const CharSet& keys) {
  const char key = KeypadFirst(keys);
  const std::size_t at = kKeypad.find(key);
  return at != std::string_view::npos ? at : kKeypad.size() + static_cast<unsigned char>(key);
}

struct VectorHash {
  std::size_t operator()(const std::vector<int>& v) const {
    std::uint64_t h = 1469598103934665603ull;
    for (int x : v) h = (h ^ static_cast<std::uint32_t>(x)) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

// The route's patterns run side by side as one machine whose states are
// the sets of steps they stand at, built as numbers reach them.
struct RouteMachine {
  struct Pattern {
    const Program* program = nullptr;
    int rule = 0;
    int base = 0;  // its steps' numbers in a set start here
  };
  std::vector<Pattern> patterns;
  std::vector<int> patternOf;  // per step number: the pattern it belongs to
  std::vector<int> catchAll;   // rules without patterns: they match every number
  std::vector<CharSet> classes;
  std::vector<std::uint8_t> classOf;  // per character
  std::vector<std::vector<int>> sets;
  std::unordered_map<std::vector<int>, int, VectorHash> ids;
  std::vector<int> moves;                  // per state and class; -1 not yet built
  std::vector<std::vector<int>> matching;  // per state: the rules a number ending there matches
  std::vector<unsigned> seen;
  unsigned round = 0;
  std::size_t* work = nullptr;
  std::size_t bound = 0;

  RouteMachine(const CompiledOutboundRoute& route, std::size_t* counter, std::size_t workBound)
      : work(counter), bound(workBound) {
    std::vector<CharSet> distinct;
    for (std::size_t r = 0; r < route.rules.size(); ++r) {
      const CompiledOutboundRule& rule = *route.rules[r];
      if (!rule.hasCallees) catchAll.push_back(static_cast<int>(r));
      for (const Program& program : rule.callees.programs) {
        patterns.push_back({&program, static_cast<int>(r), static_cast<int>(patternOf.size())});
        patternOf.insert(patternOf.end(), program.code.size(),
                         static_cast<int>(patterns.size() - 1));
        for (const Instruction& inst : program.code) {
          if (inst.op == Op::Match &&
              std::find(distinct.begin(), distinct.end(), inst.chars) == distinct.end()) {
            distinct.push_back(inst.chars);
          }
        }
      }
    }
    seen.assign(patternOf.size(), 0);
    // Characters every pattern step treats alike form one class.
    classes.push_back(CharSet{}.set());
    for (const CharSet& set : distinct) {
      const std::size_t count = classes.size();
      for (std::size_t i = 0; i < count; ++i) {
        const CharSet in = classes[i] & set;
        const CharSet out = classes[i] & ~set;
        if (in.none() || out.none()) continue;
        classes[i] = in;
        classes.push_back(out);
      }
    }
    std::sort(classes.begin(), classes.end(),
              [](const CharSet& a, const CharSet& b) { return KeyRank(a) < KeyRank(b); });
    classOf.resize(256);
    for (std::size_t k = 0; k < classes.size(); ++k) {
      for (unsigned c = 0; c < 256; ++c) {
        if (classes[k].test(c)) classOf[c] = static_cast<std::uint8_t>(k);
      }
    }
  }

  const Instruction& At(int step) const {
    const Pattern& p =
        patterns[static_cast<std::size_t>(patternOf[static_cast<std::size_t>(step)])];
    return p.program->code[static_cast<std::size_t>(step - p.base)];
  }

  // The steps at which a pattern rests from `pc` on without taking a
  // character: those that take one and those that accept.
  void Settle(const Pattern& p, int pc, std::vector<int>& out) {
    std::vector<int> stack{pc};
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      if (at < 0 || !p.program->live[static_cast<std::size_t>(at)]) continue;
      unsigned& mark = seen[static_cast<std::size_t>(p.base + at)];
      if (mark == round) continue;
      mark = round;
      ++*work;
      const Instruction& inst = p.program->code[static_cast<std::size_t>(at)];
      switch (inst.op) {
        case Op::Match:
        case Op::Accept:
          out.push_back(p.base + at);
          break;
        case Op::Fail:
          break;
        case Op::Split:
          stack.push_back(inst.alt);
          stack.push_back(inst.next);
          break;
        default:
          stack.push_back(inst.next);
          break;
      }
    }
  }

  int Intern(std::vector<int>&& set) {
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    auto [at, added] = ids.try_emplace(set, static_cast<int>(sets.size()));
    if (!added) return at->second;
    std::vector<int> rules = catchAll;
    for (int step : set) {
      if (At(step).op == Op::Accept) {
        rules.push_back(
            patterns[static_cast<std::size_t>(patternOf[static_cast<std::size_t>(step)])].rule);
      }
    }
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
    matching.push_back(std::move(rules));
    sets.push_back(std::move(set));
    moves.insert(moves.end(), classes.size(), -1);
    return at->second;
  }

  int Start() {
    ++round;
    std::vector<int> set;
    for (const Pattern& p : patterns) Settle(p, p.program->start, set);
    return Intern(std::move(set));
  }

  int Step(int state, char c) {
    const std::size_t k = classOf[static_cast<unsigned char>(c)];
    int& move = moves[static_cast<std::size_t>(state) * classes.size() + k];
    if (move >= 0) return move;
    ++round;
    std::vector<int> next;
    for (int step : sets[static_cast<std::size_t>(state)]) {
      const Instruction& inst = At(step);
      if (inst.op != Op::Match || !inst.chars.test(static_cast<unsigned char>(c))) continue;
      const Pattern& p =
          patterns[static_cast<std::size_t>(patternOf[static_cast<std::size_t>(step)])];
      Settle(p, inst.next, next);
    }
    const int to = Intern(std::move(next));
    // Interning may have grown the table.
    moves[static_cast<std::size_t>(state) * classes.size() + k] = to;
    return to;
  }

  int Feed(int state, std::string_view text) {
    for (char c : text) state = Step(state, c);
    return state;
  }

  // The states reached from `state` by any characters at all.
  std::vector<int> AnyText(int state) {
    std::vector<int> reached{state};
    std::unordered_set<int> known{state};
    for (std::size_t i = 0; i < reached.size() && *work <= bound; ++i) {
      for (const CharSet& keyClass : classes) {
        const int to = Step(reached[i], KeypadFirst(keyClass));
        if (known.insert(to).second) reached.push_back(to);
      }
    }
    return reached;
  }

  // The states a rewrite `text` leads to.
  std::vector<int> Written(int state, std::string_view text) {
    std::vector<int> states{state};
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t caller = text.find(kCaller, at);
      const std::string_view piece = text.substr(at, caller - at);
      for (int& s : states) s = Feed(s, piece);
      if (caller == std::string_view::npos) break;
      std::vector<int> any;
      for (int s : states) {
        for (int t : AnyText(s)) any.push_back(t);
      }
      std::sort(any.begin(), any.end());
      any.erase(std::unique(any.begin(), any.end()), any.end());
      states = std::move(any);
      at = caller + kCaller.size();
    }
    return states;
  }
};

struct Search {
  const CompiledMap& map;
  std::size_t workBound;
  std::size_t work = 0;
  RouteMachine route;
  RouteReach result{};
  std::size_t reachedCount = 0;
  std::vector<int> bases;  // per map rule: its steps' numbers start here
  struct Node {
    int parent = -1;
    int step = 0;  // the map rule's step, numbered as `bases`
    int state = 0;
    char key = '\0';  // the key the step before took to get here
  };
  std::vector<Node> nodes{};
  std::unordered_set<std::uint64_t> visited{};
  std::deque<int> queue{};

  Search(const CompiledMap& m, const CompiledOutboundRoute& r, std::size_t bound)
      : map(m), workBound(bound), route(r, &work, bound) {
    result.rules.resize(r.rules.size());
    int base = 0;
    for (const Program& program : map.rules) {
      bases.push_back(base);
      base += static_cast<int>(program.code.size());
    }
  }

  std::pair<const Program*, int> MapStep(int step) const {
    const auto rule = static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), step) -
                                               bases.begin() - 1);
    return {&map.rules[rule], step - bases[rule]};
  }

  void Visit(int parent, int step, int state, char key) {
    const std::uint64_t id = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(step)) << 32) |
                             static_cast<std::uint32_t>(state);
    if (!visited.insert(id).second) return;
    nodes.push_back({parent, step, state, key});
    queue.push_back(static_cast<int>(nodes.size() - 1));
  }

  // The keys and the number that lead to node `n`.
  RouteExample Path(int n) const {
    std::vector<int> chain;
    for (int at = n; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) chain.push_back(at);
    RouteExample example;
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
      const Node& child = nodes[static_cast<std::size_t>(chain[i - 1])];
      const auto [program, pc] = MapStep(nodes[static_cast<std::size_t>(chain[i])].step);
      const Instruction& inst = program->code[static_cast<std::size_t>(pc)];
      if (inst.op == Op::Match) {
        example.keys += child.key;
        if (inst.copy) example.number += child.key;
      } else if (inst.op == Op::Emit) {
        example.number += inst.text;
      }
    }
    return example;
  }

  // A number that ends in `state` is routed: by the first rule it matches.
  void Routed(int state, int node) {
    const std::vector<int>& rules = route.matching[static_cast<std::size_t>(state)];
    if (rules.empty()) return;
    RouteRuleReach& first = result.rules[static_cast<std::size_t>(rules.front())];
    if (!first.reached) ++reachedCount;
    first.reached = first.matched = true;
    for (std::size_t i = 1; i < rules.size(); ++i) {
      RouteRuleReach& later = result.rules[static_cast<std::size_t>(rules[i])];
      later.matched = true;
      if (later.reached || later.taken.size() >= kRouteExamples || node < 0) continue;
      RouteExample example = Path(node);
      example.winner = rules.front();
      later.taken.push_back(std::move(example));
    }
  }

  void Expand(int n) {
    const Node node = nodes[static_cast<std::size_t>(n)];
    const auto [program, pc] = MapStep(node.step);
    const int base = node.step - pc;
    const Instruction& inst = program->code[static_cast<std::size_t>(pc)];
    auto go = [&](int to, int state, char key) {
      if (to >= 0 && program->live[static_cast<std::size_t>(to)]) Visit(n, base + to, state, key);
    };
    switch (inst.op) {
      case Op::Accept:
        Routed(node.state, n);
        break;
      case Op::Bar:  // a barred number goes to no route
      case Op::Fail:
        break;
      case Op::Split:
        go(inst.next, node.state, '\0');
        go(inst.alt, node.state, '\0');
        break;
      case Op::Emit:
        for (int state : route.Written(node.state, inst.text)) go(inst.next, state, '\0');
        break;
      case Op::Match:
        if (!inst.copy) {
          go(inst.next, node.state, KeypadFirst(inst.chars));
          break;
        }
        for (const CharSet& keyClass : route.classes) {
          const CharSet keys = keyClass & inst.chars;
          if (keys.none()) continue;
          const char key = KeypadFirst(keys);
          go(inst.next, route.Step(node.state, key), key);
        }
        break;
      default:
        go(inst.next, node.state, '\0');
        break;
    }
  }

  void Run(const std::vector<bool>& rulesInUse, const std::vector<std::string>& alsoRouted) {
    const int start = route.Start();
    for (const std::string& number : alsoRouted) {
      for (int state : route.Written(start, number)) Routed(state, -1);
    }
    for (std::size_t r = 0; r < map.rules.size(); ++r) {
      if (r < rulesInUse.size() && !rulesInUse[r]) continue;
      const Program& program = map.rules[r];
      if (program.live.empty() || !program.live[static_cast<std::size_t>(program.start)]) continue;
      Visit(-1, bases[r] + program.start, start, '\0');
    }
    while (!queue.empty() && reachedCount < result.rules.size()) {
      if (++work > workBound) {
        result = RouteReach{};
        return;
      }
      const int n = queue.front();
      queue.pop_front();
      Expand(n);
    }
    if (work > workBound) {
      result = RouteReach{};
      return;
    }
    result.analysed = true;
  }
};

}  // namespace

RouteReach AnalyseRouteReach(const CompiledMap& map, const std::vector<bool>& rulesInUse,
                             const CompiledOutboundRoute& route,
                             const std::vector<std::string>& alsoRouted, std::size_t workBound) {
  if (map.error || route.error) return {};
  Search search(map, route, workBound);
  search.Run(rulesInUse, alsoRouted);
  return std::move(search.result);
}

}  // namespace routelark::dialplan
