// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/route_reach.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>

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

// Lists of numbers, each kept once and numbered in the order first seen,
// found again by an open table of their hashes, each list's hash kept so
// that a probe compares hashes first and growing the table hashes nothing.
struct ListTable {
  std::vector<int> items;                 // the lists end to end
  std::vector<std::uint32_t> from = {0};  // per list, and one past the last
  std::vector<std::uint32_t> hashes;      // per list
  std::vector<int> slots = std::vector<int>(1024, -1);

  std::size_t Size() const { return from.size() - 1; }
  std::span<const int> operator[](int id) const {
    const auto i = static_cast<std::size_t>(id);
    return std::span(items).subspan(from[i], from[i + 1] - from[i]);
  }
  static std::uint32_t HashOf(std::span<const int> list) {
    std::uint64_t h = 1469598103934665603ull ^ list.size();
    std::size_t i = 0;
    for (; i + 1 < list.size(); i += 2) {  // two numbers a round
      const std::uint64_t pair = static_cast<std::uint64_t>(static_cast<std::uint32_t>(list[i]))
                                     << 32 |
                                 static_cast<std::uint32_t>(list[i + 1]);
      h = (h ^ pair) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    if (i < list.size()) h = (h ^ static_cast<std::uint32_t>(list[i])) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>((h * 0x9E3779B97F4A7C15ull) >> 32);
  }
  // The number of `list`, and whether it is new.
  std::pair<int, bool> Intern(std::span<const int> list) {
    const std::uint32_t hash = HashOf(list);
    std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    for (; slots[at] >= 0; at = (at + 1) & mask) {
      const auto id = static_cast<std::size_t>(slots[at]);
      if (hashes[id] != hash) continue;
      const std::span<const int> known = (*this)[slots[at]];
      if (std::equal(known.begin(), known.end(), list.begin(), list.end())) {
        return {slots[at], false};
      }
    }
    const auto id = static_cast<int>(Size());
    slots[at] = id;
    items.insert(items.end(), list.begin(), list.end());
    from.push_back(static_cast<std::uint32_t>(items.size()));
    hashes.push_back(hash);
    if (Size() * 2 > slots.size()) {
      slots.assign(slots.size() * 2, -1);
      mask = slots.size() - 1;
      for (int known = 0; known < id + 1; ++known) {
        std::size_t to = hashes[static_cast<std::size_t>(known)] & mask;
        while (slots[to] >= 0) to = (to + 1) & mask;
        slots[to] = known;
      }
    }
    return {id, true};
  }
};

// The route's patterns run side by side as one machine whose states are
// the sets of steps they stand at, built as numbers reach them. Each
// pattern's own steps in a state form a part, built and stepped once
// whatever the other patterns stand at: a state is the list of the
// patterns that stand somewhere, in order, each with its part.
struct RouteMachine {
  struct Pattern {
    const Program* program = nullptr;
    int rule = 0;
    int base = 0;  // its steps' numbers in `closures` start here
    // The first pattern of as many steps: where every step a part stands
    // at goes on as it does there (see `alike`), the part is that one's.
    int twin = 0;
  };
  std::vector<Pattern> patterns;
  std::vector<int> catchAll;  // rules without patterns: they match every number
  std::vector<CharSet> classes;
  std::vector<std::uint8_t> classOf;  // per character
  std::vector<char> classKey;         // per class: one of its characters

  // Per step of every pattern: whether the pattern goes on from there as
  // its twin does from the same step, step for step.
  std::vector<char> alike;

  // Parts, numbered across patterns; 0 is the empty part of every pattern.
  // Patterns whose parts go on alike share them.
  struct Part {
    int pattern = -1;
    bool accepts = false;  // a number ending here matches the pattern
  };
  std::vector<Part> parts;
  ListTable partSteps;  // per part: its pattern, then its steps
  // Per part and class: the part after a character of the class (-1 not
  // yet built), and the steps passed on the way, counted as work.
  std::vector<int> partMoves;
  std::vector<std::uint32_t> partWork;

  // Per step of every pattern: the steps a pattern passes from there on
  // without taking a character, each as its number times two, plus one
  // where the pattern rests there (see Settle); end to end in
  // `closureSteps`.
  static constexpr std::uint32_t kUnbuilt = UINT32_MAX;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> closures;
  std::vector<int> closureSteps;
  // The steps a part goes on from after a character: its pattern, then the
  // steps that follow those that take the character. Parts and characters
  // that go on from the same steps share their move: the part it leads to
  // and the steps passed on the way.
  ListTable sourceSets;
  std::vector<std::pair<int, std::uint32_t>> sourceMoves;
  std::vector<int> sources;
  std::vector<unsigned> seen, passed;  // per step of the pattern being settled, or stepped
  unsigned round = 0, passing = 0;
  // The steps settled at, as bits, in the words from `lowest` to `highest`.
  std::vector<std::uint64_t> resting;
  std::size_t lowest = 0, highest = 0;
  std::vector<int> stack, next;  // reused by Settle and Step

  ListTable stateParts;           // per state: its patterns, each followed by its part
  std::vector<int> moves;         // per state and class; -1 not yet built
  std::vector<int> matchingFrom;  // per state, and one past the last, into `matchingRules`
  std::vector<int> matchingRules;
  std::vector<int> liveFrom;  // per state, and one past the last, into `liveRules`
  std::vector<int> liveRules;
  std::vector<int> building;  // the patterns and parts of the state being stepped to
  // Rules after this one are all reached: their steps are left out of the
  // states built from now on, since no number they take can show more.
  int horizon = INT_MAX;
  std::size_t* work = nullptr;

  RouteMachine(const CompiledOutboundRoute& route, std::size_t* counter) : work(counter) {
    std::vector<CharSet> distinct;
    const CharSet* last = nullptr;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < route.rules.size(); ++i) {
      const auto r = static_cast<int>(i);
      const CompiledOutboundRule& rule = *route.rules[i];
      if (!rule.hasCallees) catchAll.push_back(r);
      for (const Program& program : rule.callees.programs) {
        patterns.push_back({&program, r, static_cast<int>(closures.size())});
        closures.resize(closures.size() + program.code.size(), {kUnbuilt, 0});
        longest = std::max(longest, program.code.size());
        for (const Instruction& inst : program.code) {
          if (inst.op != Op::Match || (last && *last == inst.chars))
            continue;  // as the step before
          last = &inst.chars;
          if (std::find(distinct.begin(), distinct.end(), inst.chars) == distinct.end()) {
            distinct.push_back(inst.chars);
          }
        }
      }
    }
    FindTwins();
    seen.assign(longest, 0);
    passed.assign(longest, 0);
    resting.assign(longest / 64 + 1, 0);
    lowest = resting.size();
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
      classKey.push_back(KeypadFirst(classes[k]));
      for (unsigned c = 0; c < 256; ++c) {
        if (classes[k].test(c)) classOf[c] = static_cast<std::uint8_t>(k);
      }
    }
    next.assign(1, -1);
    InternPart();  // the empty part, 0
    partMoves.assign(classes.size(), 0);
    partWork.assign(classes.size(), 0);
    matchingFrom.push_back(0);
    liveFrom.push_back(0);
  }

  // Pairs each pattern with the first of as many steps, and marks the
  // steps from which both go on alike: the same step, then the same steps
  // after it, as far as they go.
  void FindTwins() {
    alike.assign(closures.size(), 1);
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      Pattern& pattern = patterns[p];
      const Program& own = *pattern.program;
      pattern.twin = static_cast<int>(p);
      for (std::size_t q = 0; q < p && pattern.twin == static_cast<int>(p); ++q) {
        if (patterns[q].program->code.size() == own.code.size()) pattern.twin = static_cast<int>(q);
      }
      const Program& twin = *patterns[static_cast<std::size_t>(pattern.twin)].program;
      const auto at = [&](int step) -> char& {
        return alike[static_cast<std::size_t>(pattern.base + step)];
      };
      for (std::size_t i = 0; i < own.code.size(); ++i) {
        const Instruction &a = own.code[i], &b = twin.code[i];
        at(static_cast<int>(i)) = a.op == b.op && a.next == b.next && a.alt == b.alt &&
                                  (a.op != Op::Match || a.chars == b.chars) &&
                                  own.live[i] == twin.live[i];
      }
      for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < own.code.size(); ++i) {
          const Instruction& a = own.code[i];
          if (at(static_cast<int>(i)) &&
              ((a.next >= 0 && !at(a.next)) || (a.alt >= 0 && !at(a.alt)))) {
            at(static_cast<int>(i)) = 0;
            changed = true;
          }
        }
      }
    }
  }

  std::span<const int> Matching(int state) const {
    const auto s = static_cast<std::size_t>(state);
    return std::span(matchingRules)
        .subspan(static_cast<std::size_t>(matchingFrom[s]),
                 static_cast<std::size_t>(matchingFrom[s + 1] - matchingFrom[s]));
  }
  std::span<const int> Live(int state) const {
    const auto s = static_cast<std::size_t>(state);
    return std::span(liveRules).subspan(static_cast<std::size_t>(liveFrom[s]),
                                        static_cast<std::size_t>(liveFrom[s + 1] - liveFrom[s]));
  }

  // The steps that pattern `p` passes from `pc` on without taking a
  // character (see `closures`): it rests at those that take one and those
  // that accept.
  std::span<const int> Closure(int p, int pc) {
    if (pc < 0) return {};
    const Pattern& pattern = patterns[static_cast<std::size_t>(p)];
    auto& closure = closures[static_cast<std::size_t>(pattern.base + pc)];
    if (closure.first == kUnbuilt) closure = BuildClosure(*pattern.program, pc);
    return std::span(closureSteps).subspan(closure.first, closure.second - closure.first);
  }
  std::pair<std::uint32_t, std::uint32_t> BuildClosure(const Program& program, int pc) {
    const auto first = static_cast<std::uint32_t>(closureSteps.size());
    ++round;
    stack.assign(1, pc);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      if (at < 0 || !program.live[static_cast<std::size_t>(at)]) continue;
      unsigned& mark = seen[static_cast<std::size_t>(at)];
      if (mark == round) continue;
      mark = round;
      const Instruction& inst = program.code[static_cast<std::size_t>(at)];
      const bool rests = inst.op == Op::Match || inst.op == Op::Accept;
      closureSteps.push_back(at * 2 + (rests ? 1 : 0));
      switch (inst.op) {
        case Op::Match:
        case Op::Accept:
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
    return {first, static_cast<std::uint32_t>(closureSteps.size())};
  }

  // Adds to `next` the steps at which pattern `p` rests from `pc` on, each
  // step passed counted as work once per `passing` round.
  void Settle(int p, int pc) {
    for (const int entry : Closure(p, pc)) {
      unsigned& mark = passed[static_cast<std::size_t>(entry / 2)];
      if (mark == passing) continue;
      mark = passing;
      ++*work;
      if (entry % 2 != 0) {
        const auto step = static_cast<std::size_t>(entry / 2);
        resting[step / 64] |= std::uint64_t{1} << (step % 64);
        lowest = std::min(lowest, step / 64);
        highest = std::max(highest, step / 64 + 1);
      }
    }
  }

  // Moves the steps settled at onto `next`, in order.
  void Gather() {
    for (std::size_t word = lowest; word < highest; ++word) {
      for (std::uint64_t bits = resting[word]; bits != 0; bits &= bits - 1) {
        next.push_back(static_cast<int>(word * 64) + std::countr_zero(bits));
      }
      resting[word] = 0;
    }
    lowest = resting.size();
    highest = 0;
  }

  // The part of the pattern and steps in `next`: its twin's where every
  // step goes on alike.
  int InternPart() {
    if (next.front() >= 0) {
      const Pattern& pattern = patterns[static_cast<std::size_t>(next.front())];
      if (std::all_of(next.begin() + 1, next.end(), [&](int step) {
            return alike[static_cast<std::size_t>(pattern.base + step)] != 0;
          })) {
        next.front() = pattern.twin;
      }
    }
    const auto [id, added] = partSteps.Intern(next);
    if (!added) return id;
    Part part;
    part.pattern = next.front();
    if (part.pattern >= 0) {
      const Program& program = *patterns[static_cast<std::size_t>(part.pattern)].program;
      part.accepts = std::any_of(next.begin() + 1, next.end(), [&](int step) {
        return program.code[static_cast<std::size_t>(step)].op == Op::Accept;
      });
    }
    parts.push_back(part);
    partMoves.insert(partMoves.end(), classes.size(), -1);
    partWork.insert(partWork.end(), classes.size(), 0);
    return id;
  }

  // The part after a character of class `k` from part `part`.
  int StepPart(int part, std::size_t k) {
    const std::size_t at = static_cast<std::size_t>(part) * classes.size() + k;
    if (partMoves[at] >= 0) {
      *work += partWork[at];
      return partMoves[at];
    }
    return BuildPartMove(part, k, at);
  }
  int BuildPartMove(int part, std::size_t k, std::size_t at) {
    const int p = parts[static_cast<std::size_t>(part)].pattern;
    const Program& program = *patterns[static_cast<std::size_t>(p)].program;
    sources.assign(1, p);
    for (int step : partSteps[part].subspan(1)) {
      const Instruction& inst = program.code[static_cast<std::size_t>(step)];
      if (inst.op == Op::Match && inst.chars.test(static_cast<unsigned char>(classKey[k]))) {
        sources.push_back(inst.next);
      }
    }
    const auto [known, added] = sourceSets.Intern(sources);
    if (added) {
      const std::size_t before = *work;
      ++passing;
      next.assign(1, p);
      for (int from : std::span(sources).subspan(1)) Settle(p, from);
      Gather();
      const int to = next.size() > 1 ? InternPart() : 0;
      sourceMoves.push_back({to, static_cast<std::uint32_t>(*work - before)});
    } else {
      *work += sourceMoves[static_cast<std::size_t>(known)].second;
    }
    const auto [to, passedSteps] = sourceMoves[static_cast<std::size_t>(known)];
    partMoves[at] = to;
    partWork[at] = passedSteps;
    return to;
  }

  // The state of the parts in `building`, in the patterns' order.
  int Intern() {
    const auto [id, added] = stateParts.Intern(building);
    if (!added) return id;
    const std::size_t matchingStart = matchingRules.size();
    matchingRules.insert(matchingRules.end(), catchAll.begin(), catchAll.end());
    for (std::size_t i = 0; i < building.size(); i += 2) {
      const Part& of = parts[static_cast<std::size_t>(building[i + 1])];
      const int rule = patterns[static_cast<std::size_t>(building[i])].rule;
      if (liveRules.size() == static_cast<std::size_t>(liveFrom.back()) ||
          liveRules.back() != rule) {
        liveRules.push_back(rule);
      }
      if (of.accepts) matchingRules.push_back(rule);
    }
    const auto from = matchingRules.begin() + static_cast<std::ptrdiff_t>(matchingStart);
    std::sort(from, matchingRules.end());
    matchingRules.erase(std::unique(from, matchingRules.end()), matchingRules.end());
    matchingFrom.push_back(static_cast<int>(matchingRules.size()));
    liveFrom.push_back(static_cast<int>(liveRules.size()));
    moves.insert(moves.end(), classes.size(), -1);
    return id;
  }

  int Start() {
    building.clear();
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      ++passing;
      next.assign(1, static_cast<int>(p));
      Settle(static_cast<int>(p), patterns[p].program->start);
      Gather();
      if (next.size() > 1) building.insert(building.end(), {static_cast<int>(p), InternPart()});
    }
    return Intern();
  }

  int Step(int state, char c) { return StepClass(state, classOf[static_cast<unsigned char>(c)]); }

  // The state after a character of class `k`.
  int StepClass(int state, std::size_t k) {
    const std::size_t at = static_cast<std::size_t>(state) * classes.size() + k;
    if (moves[at] >= 0) return moves[at];
    building.clear();
    const std::span<const int> from = stateParts[state];
    for (std::size_t i = 0; i < from.size(); i += 2) {
      const int p = from[i];
      if (patterns[static_cast<std::size_t>(p)].rule > horizon) continue;
      const int to = StepPart(from[i + 1], k);
      if (to == 0) continue;
      building.push_back(p);
      building.push_back(to);
    }
    const int to = Intern();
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
  std::vector<int> wentFrom{};     // per state: the last node whose step went on to it
  std::vector<unsigned> passed{};  // per map step: the round of Visit that passed it
  unsigned round = 0;
  std::vector<int> passing{};
  // Per map step: the steps RestsFrom gives, end to end in `restSteps`.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> restsFrom{};
  std::vector<int> restSteps{};
  // Per map step: the classes KeysOf gives, end to end in `classKeys`.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> keysOf{};
  std::vector<std::pair<std::size_t, char>> classKeys{};
  // The places already made nodes, in an open table (step -1: free).
  std::vector<Place> visited = std::vector<Place>(1024, Place{-1, 0, 0});
  std::size_t visitedCount = 0;

  // Whether `place` is new, and now visited.
  bool Visited(const Place& place) {
    const std::size_t mask = visited.size() - 1;
    std::size_t at = PlaceHash{}(place)&mask;
    for (; visited[at].step >= 0; at = (at + 1) & mask) {
      if (visited[at] == place) return false;
    }
    visited[at] = place;
    if (++visitedCount * 2 > visited.size()) GrowVisited();
    return true;
  }
  // Doubles the table of visited places, kept apart so that looking one
  // up stays small enough to inline.
  void GrowVisited() {
    std::vector<Place> old(visited.size() * 2, Place{-1, 0, 0});
    old.swap(visited);
    const std::size_t mask = visited.size() - 1;
    for (const Place& p : old) {
      if (p.step < 0) continue;
      std::size_t to = PlaceHash{}(p)&mask;
      while (visited[to].step >= 0) to = (to + 1) & mask;
      visited[to] = p;
    }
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
    restsFrom.assign(static_cast<std::size_t>(base), {RouteMachine::kUnbuilt, 0});
    keysOf.assign(static_cast<std::size_t>(base), {RouteMachine::kUnbuilt, 0});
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
    for (int rule : route.Live(state)) {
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
    for (const int to : RestsFrom(step)) Add(parent, to, state, 0, key);
  }

  // The classes of characters that map step `step` takes, of `chars`, each
  // with the key of the class it takes first.
  std::span<const std::pair<std::size_t, char>> KeysOf(int step, const CharSet& chars) {
    auto& keys = keysOf[static_cast<std::size_t>(step)];
    if (keys.first == RouteMachine::kUnbuilt) {
      keys.first = static_cast<std::uint32_t>(classKeys.size());
      for (std::size_t k = 0; k < route.classes.size(); ++k) {
        const CharSet& keyClass = route.classes[k];
        const CharSet taken = keyClass & chars;
        if (taken.none()) continue;
        classKeys.emplace_back(k, taken == keyClass ? route.classKey[k] : KeypadFirst(taken));
      }
      keys.second = static_cast<std::uint32_t>(classKeys.size());
    }
    return std::span(classKeys).subspan(keys.first, keys.second - keys.first);
  }

  // The steps a number rests at from map step `step` on, in the order
  // they are reached.
  std::span<const int> RestsFrom(int step) {
    auto& rests = restsFrom[static_cast<std::size_t>(step)];
    if (rests.first == RouteMachine::kUnbuilt) rests = BuildRests(step);
    return std::span(restSteps).subspan(rests.first, rests.second - rests.first);
  }
  std::pair<std::uint32_t, std::uint32_t> BuildRests(int step) {
    std::pair<std::uint32_t, std::uint32_t> rests;
    rests.first = static_cast<std::uint32_t>(restSteps.size());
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
          restSteps.push_back(base + to);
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
    rests.second = static_cast<std::uint32_t>(restSteps.size());
    return rests;
  }

  void Add(int parent, int step, int state, int at, char key) {
    if (Visited({step, at, state})) Push(parent, step, state, at, key);
  }
  // A node for a place not visited before.
  void Push(int parent, int step, int state, int at, char key) {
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
        example.number += program->TextOf(inst).substr(
            static_cast<std::size_t>(parent.at), static_cast<std::size_t>(child.at - parent.at));
      }
    }
    return example;
  }

  // A number that ends in `state` goes to the first rule it matches; true
  // once every rule is reached.
  bool Routed(int state, int node) {
    const std::span<const int> rules = route.Matching(state);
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
  void Write(int n, const Node& node, std::string_view text, int next) {
    const auto at = static_cast<std::size_t>(node.at);
    if (at == text.size()) {
      Visit(n, next, node.state, 0, '\0');
    } else if (text.substr(at, kCaller.size()) == kCaller) {
      Visit(n, node.step, node.state, node.at + static_cast<int>(kCaller.size()), '\0');
      for (std::size_t k = 0; k < route.classes.size(); ++k) {
        Visit(n, node.step, route.StepClass(node.state, k), node.at, '\0');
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
          Write(n, node, program->TextOf(inst), base + inst.next);
        }
        break;
      case Op::Match:
        if (!inst.copy) {
          go(inst.next, node.state, KeypadFirst(inst.chars));
          break;
        }
        // Classes that lead to the same state lead to the same places,
        // all visited after the first: each state is gone on to once.
        for (const auto& [k, key] : KeysOf(node.step, inst.chars)) {
          const int state = route.StepClass(node.state, k);
          const auto s = static_cast<std::size_t>(state);
          if (s >= wentFrom.size()) wentFrom.resize(route.liveFrom.size() - 1, -1);
          if (wentFrom[s] == n) continue;
          wentFrom[s] = n;
          go(inst.next, state, key);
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
