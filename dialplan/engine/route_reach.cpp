// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/route_reach.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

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
  for (unsigned n = 0; n < 256; ++n) {
    const unsigned c = (n + 33) % 256;  // printable characters before control ones
    if (keys.test(c)) return static_cast<char>(c);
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
  std::vector<std::vector<int>> live;      // per state: the rules whose patterns still match
  std::vector<unsigned> seen;
  unsigned round = 0;
  std::vector<int> stack, next;  // reused by Settle and Step
  // Rules after this one are all reached: their steps are left out of the
  // states built from now on, since no number they take can show more.
  int horizon = INT_MAX;
  std::size_t* work = nullptr;

  RouteMachine(const CompiledOutboundRoute& route, std::size_t* counter) : work(counter) {
    std::vector<CharSet> distinct;
    for (std::size_t i = 0; i < route.rules.size(); ++i) {
      const auto r = static_cast<int>(i);
      const CompiledOutboundRule& rule = *route.rules[i];
      if (!rule.hasCallees) catchAll.push_back(r);
      for (const Program& program : rule.callees.programs) {
        patterns.push_back({&program, r, static_cast<int>(patternOf.size())});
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

  const Pattern& PatternOf(int step) const {
    return patterns[static_cast<std::size_t>(patternOf[static_cast<std::size_t>(step)])];
  }
  const Instruction& At(int step) const {
    const Pattern& p = PatternOf(step);
    return p.program->code[static_cast<std::size_t>(step - p.base)];
  }

  // The steps at which a pattern rests from `pc` on without taking a
  // character: those that take one and those that accept.
  void Settle(const Pattern& p, int pc, std::vector<int>& out) {
    stack.assign(1, pc);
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

  // The state of the steps in `set` (which it sorts).
  int Intern(std::vector<int>& set) {
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    if (auto known = ids.find(set); known != ids.end()) return known->second;
    const int id = static_cast<int>(sets.size());
    ids.emplace(set, id);
    std::vector<int> rules = catchAll, going;
    for (int step : set) {
      const int rule = PatternOf(step).rule;
      if (going.empty() || going.back() != rule) going.push_back(rule);
      if (At(step).op == Op::Accept) rules.push_back(rule);
    }
    for (std::vector<int>* list : {&rules, &going}) {
      std::sort(list->begin(), list->end());
      list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    matching.push_back(std::move(rules));
    live.push_back(std::move(going));
    sets.push_back(set);
    moves.insert(moves.end(), classes.size(), -1);
    return id;
  }

  int Start() {
    ++round;
    std::vector<int> set;
    for (const Pattern& p : patterns) Settle(p, p.program->start, set);
    return Intern(set);
  }

  int Step(int state, char c) {
    const std::size_t k = classOf[static_cast<unsigned char>(c)];
    const std::size_t at = static_cast<std::size_t>(state) * classes.size() + k;
    if (moves[at] >= 0) return moves[at];
    ++round;
    next.clear();
    for (int step : sets[static_cast<std::size_t>(state)]) {
      const Instruction& inst = At(step);
      if (inst.op != Op::Match || !inst.chars.test(static_cast<unsigned char>(c))) continue;
      const Pattern& pattern = PatternOf(step);
      if (pattern.rule <= horizon) Settle(pattern, inst.next, next);
    }
    const int to = Intern(next);
    moves[at] = to;  // after interning, which may have grown the table
    return to;
  }
};

// Follows the numbers of a map through a route, the numbers of fewer keys
// first, until every rule is reached or no number is left that could
// still reach one that is not.
struct Search {
  const CompiledMap& map;
  std::size_t work = 0;
  std::size_t workBound;
  RouteMachine route;
  RouteReach result{};
  std::size_t reached = 0;
  std::vector<int> bases;  // per map rule: its steps' numbers start here
  struct Node {
    int parent = -1;
    int step = 0;  // the map rule's step, numbered as `bases`
    int state = 0;
    int at = 0;       // in an Emit step: how much of its text is written
    char key = '\0';  // the key the step before took to get here
  };
  struct Place {
    int step, at, state;
    bool operator==(const Place&) const = default;
  };
  struct PlaceHash {
    std::size_t operator()(const Place& p) const {
      std::uint64_t h = static_cast<std::uint32_t>(p.step);
      h = h * 1099511628211ull ^ static_cast<std::uint32_t>(p.at);
      h = h * 1099511628211ull ^ static_cast<std::uint32_t>(p.state);
      return static_cast<std::size_t>(h * 0x9E3779B97F4A7C15ull >> 7);
    }
  };
  std::vector<Node> nodes{};
  std::vector<unsigned> passed{};  // per map step: the round of Visit that passed it
  unsigned round = 0;
  std::vector<int> passing{};
  // The places already made nodes, in an open table (step -1: free).
  std::vector<Place> visited = std::vector<Place>(1024, Place{-1, 0, 0});
  std::size_t visitedCount = 0;

  // Whether `place` is new, and now visited.
  bool Visited(const Place& place) {
    std::size_t mask = visited.size() - 1;
    std::size_t at = PlaceHash{}(place)&mask;
    for (; visited[at].step >= 0; at = (at + 1) & mask) {
      if (visited[at] == place) return false;
    }
    visited[at] = place;
    if (++visitedCount * 2 <= visited.size()) return true;
    std::vector<Place> old(visited.size() * 2, Place{-1, 0, 0});
    old.swap(visited);
    mask = visited.size() - 1;
    for (const Place& p : old) {
      if (p.step < 0) continue;
      std::size_t to = PlaceHash{}(p)&mask;
      while (visited[to].step >= 0) to = (to + 1) & mask;
      visited[to] = p;
    }
    return true;
  }
  std::deque<int> queue{};

  Search(const CompiledMap& m, const CompiledOutboundRoute& r, std::size_t bound)
      : map(m), workBound(bound), route(r, &work) {
    result.rules.resize(r.rules.size());
    int base = 0;
    for (const Program& program : map.rules) {
      bases.push_back(base);
      base += static_cast<int>(program.code.size());
    }
    passed.assign(static_cast<std::size_t>(base), 0);
  }

  std::pair<const Program*, int> MapStep(int step) const {
    const auto rule = static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), step) -
                                               bases.begin() - 1);
    return {&map.rules[rule], step - bases[rule]};
  }

  // Whether a number going on from `state` may still reach a rule that no
  // number has reached yet: one whose pattern it is still matching, or
  // one that matches every number.
  bool Open(int state) const {
    for (int rule : route.live[static_cast<std::size_t>(state)]) {
      if (!result.rules[static_cast<std::size_t>(rule)].reached) return true;
    }
    for (int rule : route.catchAll) {
      if (!result.rules[static_cast<std::size_t>(rule)].reached) return true;
    }
    return false;
  }

  // Steps that neither take a key nor write are passed at once: only the
  // steps a number rests at become nodes.
  void Visit(int parent, int step, int state, int at, char key) {
    if (!Open(state)) return;
    if (at > 0) {
      Add(parent, step, state, at, key);
      return;
    }
    const auto [program, pc] = MapStep(step);
    const int base = step - pc;
    ++round;
    passing.assign(1, pc);
    while (!passing.empty()) {
      const int to = passing.back();
      passing.pop_back();
      if (to < 0 || !program->live[static_cast<std::size_t>(to)]) continue;
      unsigned& mark = passed[static_cast<std::size_t>(base + to)];
      if (mark == round) continue;
      mark = round;
      const Instruction& inst = program->code[static_cast<std::size_t>(to)];
      switch (inst.op) {
        case Op::Match:
        case Op::Accept:
        case Op::Emit:
          Add(parent, base + to, state, 0, key);
          break;
        case Op::Bar:  // a barred number goes to no route
        case Op::Fail:
          break;
        case Op::Split:
          passing.push_back(inst.alt);
          passing.push_back(inst.next);
          break;
        default:
          passing.push_back(inst.next);
          break;
      }
    }
  }

  void Add(int parent, int step, int state, int at, char key) {
    if (!Visited({step, at, state})) return;
    nodes.push_back({parent, step, state, at, key});
    // Steps that take no key come first, so that numbers are followed by
    // how many keys they take, the shortest first.
    if (key == '\0') {
      queue.push_front(static_cast<int>(nodes.size() - 1));
    } else {
      queue.push_back(static_cast<int>(nodes.size() - 1));
    }
  }

  // The keys and the number that lead to node `n`.
  RouteExample Path(int n) const {
    std::vector<int> chain;
    for (int at = n; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) chain.push_back(at);
    RouteExample example;
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
      const Node& parent = nodes[static_cast<std::size_t>(chain[i])];
      const Node& child = nodes[static_cast<std::size_t>(chain[i - 1])];
      const auto [program, pc] = MapStep(parent.step);
      const Instruction& inst = program->code[static_cast<std::size_t>(pc)];
      if (inst.op == Op::Match) {
        example.keys += child.key;
        if (inst.copy) example.number += child.key;
      } else if (inst.op == Op::Emit && child.step == parent.step && child.at > parent.at) {
        example.number += inst.text.substr(static_cast<std::size_t>(parent.at),
                                           static_cast<std::size_t>(child.at - parent.at));
      }
    }
    return example;
  }

  // A number that ends in `state` goes to the first rule it matches; true
  // once every rule is reached.
  bool Routed(int state, int node) {
    const std::vector<int>& rules = route.matching[static_cast<std::size_t>(state)];
    if (rules.empty()) return false;
    RouteRuleReach& first = result.rules[static_cast<std::size_t>(rules.front())];
    if (!first.reached) {
      ++reached;
      first.reached = true;
      while (route.horizon >= 0 &&
             (route.horizon == INT_MAX ||
              result.rules[static_cast<std::size_t>(route.horizon)].reached)) {
        route.horizon = route.horizon == INT_MAX ? static_cast<int>(result.rules.size()) - 1
                                                 : route.horizon - 1;
      }
    }
    first.matched = true;
    for (std::size_t i = 1; i < rules.size(); ++i) {
      RouteRuleReach& later = result.rules[static_cast<std::size_t>(rules[i])];
      later.matched = true;
      if (later.reached || later.taken.size() >= kRouteExamples || node < 0) continue;
      RouteExample example = Path(node);
      example.winner = rules.front();
      later.taken.push_back(std::move(example));
    }
    return reached == result.rules.size();
  }

  // Writing the text of an Emit step: its characters one by one; the
  // caller's own number ($1) as any characters at all.
  void Write(int n, const Node& node, const Instruction& inst, int next) {
    const std::string_view text = inst.text;
    const auto at = static_cast<std::size_t>(node.at);
    if (at == text.size()) {
      Visit(n, next, node.state, 0, '\0');
    } else if (text.substr(at, kCaller.size()) == kCaller) {
      Visit(n, node.step, node.state, node.at + static_cast<int>(kCaller.size()), '\0');
      for (const CharSet& any : route.classes) {
        Visit(n, node.step, route.Step(node.state, KeypadFirst(any)), node.at, '\0');
      }
    } else {
      Visit(n, node.step, route.Step(node.state, text[at]), node.at + 1, '\0');
    }
  }

  // Follows node `n` one step; true once every rule is reached.
  bool Expand(int n) {
    const Node node = nodes[static_cast<std::size_t>(n)];
    const std::pair<const Program*, int> at = MapStep(node.step);
    const Program* program = at.first;
    const int pc = at.second;
    const int base = node.step - pc;
    const Instruction& inst = program->code[static_cast<std::size_t>(pc)];
    auto go = [&](int to, int state, char key) {
      if (to >= 0 && program->live[static_cast<std::size_t>(to)])
        Visit(n, base + to, state, 0, key);
    };
    switch (inst.op) {
      case Op::Accept:
        return Routed(node.state, n);
      case Op::Emit:
        if (inst.next >= 0 && program->live[static_cast<std::size_t>(inst.next)]) {
          Write(n, node, inst, base + inst.next);
        }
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
      default:  // only steps a number rests at are nodes (see Visit)
        break;
    }
    return false;
  }

  void Run(const std::vector<bool>& rulesInUse, const std::vector<std::string>& alsoRouted) {
    const int start = route.Start();
    for (const std::string& number : alsoRouted) {
      int state = start;
      for (char c : number) state = route.Step(state, c);
      Routed(state, -1);
    }
    for (std::size_t r = 0; r < map.rules.size(); ++r) {
      if (r < rulesInUse.size() && !rulesInUse[r]) continue;
      const Program& program = map.rules[r];
      if (program.live.empty() || !program.live[static_cast<std::size_t>(program.start)]) continue;
      Visit(-1, bases[r] + program.start, start, 0, '\0');
    }
    while (!queue.empty()) {
      if (++work > workBound) {
        result = RouteReach{};
        return;
      }
      const int n = queue.front();
      queue.pop_front();
      if (!Open(nodes[static_cast<std::size_t>(n)].state)) continue;
      if (Expand(n)) break;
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
