// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/reach_ways.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

namespace routelark::dialplan {
namespace {

// Keys a phone has come first, so that examples are keyed on a keypad
// wherever the rules allow it.
char Representative(const CharSet& keys) {
  for (char c : std::string_view("0123456789*#+")) {
    if (keys.test(static_cast<unsigned char>(c))) return c;
  }
  // Printable characters come next; the space, 32, is left to the last loop with the control
  // characters and the bytes from 127 up.
  for (unsigned c = 33; c < 127; ++c) {
    if (keys.test(c)) return static_cast<char>(c);
  }
  for (unsigned c = 0; c < 256; ++c) {
    if (keys.test(c)) return static_cast<char>(c);
  }
  // Reached only for an empty set. KeyClasses passes none, since it starts from a set with some
  // key in it and keeps no empty half of a split.
  return '\0';
}

}  // namespace

// Starts from one class of all keys that some step takes and splits it by each distinct set in
// turn. With steps that take 0-9 and 2-5, the class 0-9 splits into 2-5 and 0, 1, 6-9, so the keys
// returned are "0" and "2".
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
  // This set only splits "#" off from a larger class. Where no step takes "#" it splits nothing,
  // and "#" is not among the keys.
  CharSet hash;
  hash.set(static_cast<unsigned char>('#'));
  sets.push_back(hash);
  std::vector<CharSet> classes;
  if (taken.any()) classes.push_back(taken);
  for (const CharSet& set : sets) {
    // The count is fixed before the loop because the halves appended below hold no key of `set`
    // and need no test against it.
    const std::size_t count = classes.size();
    for (std::size_t i = 0; i < count; ++i) {
      CharSet in = classes[i] & set;
      CharSet out = classes[i] & ~set;
      // A class wholly inside or wholly outside the set is already treated alike by it, and
      // splitting it would leave an empty class.
      if (in.none() || out.none()) continue;
      classes[i] = in;
      classes.push_back(out);
    }
  }
  std::vector<char> keys;
  for (const CharSet& keyClass : classes) keys.push_back(Representative(keyClass));
  // Keypad keys rank 0 to 12 by their place in the string, any other character 13 plus its byte
  // value, so "#" ranks 11 and "A" 78.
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

namespace {

// Whether some way through the program matches without entering a rule of
// a referenced map.
bool MatchesOutsidePlaces(const Program& program) {
  // Each step is followed once, so programs that loop back end the walk too.
  std::vector<bool> seen(program.code.size(), false);
  std::vector<int> stack{program.start};
  while (!stack.empty()) {
    const int pc = stack.back();
    stack.pop_back();
    // A step number outside the code, such as -1, ends that path.
    if (pc < 0 || static_cast<std::size_t>(pc) >= program.code.size() ||
        seen[static_cast<std::size_t>(pc)]) {
      continue;
    }
    seen[static_cast<std::size_t>(pc)] = true;
    const Instruction& inst = program.code[static_cast<std::size_t>(pc)];
    if (inst.op == Op::Accept) return true;
    // A path stops at an Enter step, so an Accept that can be reached only through a referenced
    // rule does not count.
    if (inst.op == Op::Enter || inst.op == Op::Fail) continue;
    stack.push_back(inst.next);
    if (inst.op == Op::Split) stack.push_back(inst.alt);
  }
  return false;
}

bool Barring(const Program& program) {
  return std::any_of(program.code.begin(), program.code.end(),
                     [](const Instruction& inst) { return inst.op == Op::Bar; });
}

}  // namespace

namespace {

// The places `place` stands in, itself first (none for -1).
std::vector<int> ChainOf(const Program& program, int place) {
  // Innermost place first, then its parents outwards until a negative parent.
  std::vector<int> chain;
  for (int at = place; at >= 0; at = program.places[static_cast<std::size_t>(at)].parent) {
    chain.push_back(at);
  }
  return chain;
}

// Whether the way that enters `place` (-1: none) leaves out the entering
// of `entered`: another rule of a list it takes a rule of itself.
bool LeftOut(const Program& program, int place, const std::vector<int>& chain, int entered) {
  // The way that enters no referenced rule must fail at every Enter step.
  if (place < 0) return true;
  if (std::find(chain.begin(), chain.end(), entered) != chain.end()) return false;
  const Place& other = program.places[static_cast<std::size_t>(entered)];
  for (int member : chain) {
    const Place& mine = program.places[static_cast<std::size_t>(member)];
    // Two places are of one list when they have the same parent and the same label. Places of
    // lists the way takes no rule from are not left out: if a rule refers to lists A and B, the
    // way through one rule of A still enters any rule of B.
    if (mine.parent == other.parent && mine.place.label == other.place.label) return true;
  }
  return false;
}

}  // namespace

// Only the operation of a step changes, never its position, so the step numbers in `next`, `alt`
// and `start` hold for the copy as well.
Program OnlyWay(const Program& program, int place) {
  Program only = program;
  const std::vector<int> chain = ChainOf(program, place);
  for (Instruction& inst : only.code) {
    if (inst.op == Op::Enter && LeftOut(program, place, chain, inst.place)) inst.op = Op::Fail;
  }
  return only;
}

int ReachWays::WayOf(const CompiledMap& map, int rule,
                     const std::vector<RulePlace>& through) const {
  if (rule < 0) return -1;
  const Program& program = map.rules[static_cast<std::size_t>(rule)];
  for (int w : waysOf[static_cast<std::size_t>(rule)]) {
    const int place = ways[static_cast<std::size_t>(w)].place;
    if (SamePlaces(PlacesTo(program, place), through)) return w;
  }
  return -1;
}

// Slot 0 stands for place -1, hence the shift by one. A place past the rule's table gives -1.
int ReachWays::WayOfPlace(int rule, int place) const {
  if (rule < 0 || place < -1) return -1;
  const std::vector<int>& of = wayOfPlace[static_cast<std::size_t>(rule)];
  const auto at = static_cast<std::size_t>(place + 1);
  return at < of.size() ? of[at] : -1;
}

// Keeps one copy of the program per rule and turns it from way to way by changing Enter steps in
// place, instead of copying the program for each way. The reference returned is to that shared
// copy, so asking for another way of the same rule changes what it shows.
const Program& ReachWays::OnlyWayOf(const CompiledMap& map, int way) {
  const WayReach& of = ways[static_cast<std::size_t>(way)];
  const Program& program = map.rules[static_cast<std::size_t>(of.rule)];
  OnlyView& view = onlyViews[static_cast<std::size_t>(of.rule)];
  if (!view.program) {
    view.program = program;
    // The referenced rules of one list stand in one rule and share its label.
    std::map<std::pair<int, std::string_view>, int> lists;
    for (const Place& place : program.places) {
      // A pair not seen before gets the next free list number; a known pair keeps the one it has.
      const auto at = lists.try_emplace({place.parent, place.place.label}, lists.size()).first;
      view.listOf.push_back(at->second);
    }
    view.listBegins.assign(lists.size() + 1, 0);
    std::vector<int> enters;
    for (std::size_t at = 0; at < program.code.size(); ++at) {
      const Instruction& inst = program.code[at];
      if (inst.op != Op::Enter) continue;
      enters.push_back(static_cast<int>(at));
      // Counted one slot ahead, so that the running sum below turns counts into beginnings: lists
      // with 2 and 3 Enter steps give 0, 2, 3 and then 0, 2, 5.
      ++view.listBegins[static_cast<std::size_t>(
                            view.listOf[static_cast<std::size_t>(inst.place)]) +
                        1];
    }
    for (std::size_t l = 1; l < view.listBegins.size(); ++l)
      view.listBegins[l] += view.listBegins[l - 1];
    view.enters.resize(enters.size());
    // The next free slot of each list; steps of one list stay in the order of the code.
    std::vector<int> filled(view.listBegins.begin(), view.listBegins.end() - 1);
    for (int at : enters) {
      const int list =
          view.listOf[static_cast<std::size_t>(program.code[static_cast<std::size_t>(at)].place)];
      view.enters[static_cast<std::size_t>(filled[static_cast<std::size_t>(list)]++)] = at;
    }
  } else if (view.way == way) {
    return *view.program;
  }
  // Only the Enter steps differ between the ways' programs: those of the
  // other rules of each list that the way takes a rule of fail (every one
  // for the way that enters none).
  std::vector<Instruction>& code = view.program->code;
  // The steps failed for the previous way must become Enter again before the list of failed steps
  // is made anew, or they would stay failed for this way.
  for (int at : view.failed) code[static_cast<std::size_t>(at)].op = Op::Enter;
  view.failed.clear();
  if (of.place < 0) view.failed = view.enters;
  // Goes from the way's place up through its parents. Each level has a different parent and so a
  // different list, so no step is noted twice.
  for (int at = of.place; at >= 0; at = program.places[static_cast<std::size_t>(at)].parent) {
    const auto list = static_cast<std::size_t>(view.listOf[static_cast<std::size_t>(at)]);
    for (int i = view.listBegins[list]; i < view.listBegins[list + 1]; ++i) {
      const int step = view.enters[static_cast<std::size_t>(i)];
      if (code[static_cast<std::size_t>(step)].place != at) view.failed.push_back(step);
    }
  }
  for (int at : view.failed) code[static_cast<std::size_t>(at)].op = Op::Fail;
  view.way = way;
  return *view.program;
}

std::optional<Thread> ReachWays::MatchAlone(const CompiledMap& map, int way, std::string_view typed,
                                            ThreadScratch& scratch) {
  const Program& program =
      map.rules[static_cast<std::size_t>(ways[static_cast<std::size_t>(way)].rule)];
  // As MatchWhole, from the threads the way's rule alone starts with.
  if (!MayMatchWhole(program, typed)) return std::nullopt;
  // Needed on every call, even when the start is already known: the start is kept per way, but the
  // program is shared by all ways of the rule and may stand at another one.
  const Program& only = OnlyWayOf(map, way);
  std::optional<Threads>& start = aloneStarts[static_cast<std::size_t>(way)];
  if (!start) {
    start.emplace();
    StartThreadsInto(only, Preference::WrittenOrder, false, nullptr, *start, scratch);
  }
  // Copied, so that matching on from here leaves the kept start as it was for the next keys.
  scratch.current = *start;
  return MatchOnFromStart(only, typed, false, scratch, nullptr);
}

void ReachWays::Selected(const CompiledMap& map, int rule, int way) {
  // Each way enters a place of its own, so a way selected before has had
  // the places it stands in selected with it.
  if (way < 0 || ways[static_cast<std::size_t>(way)].selected) return;
  const Program& program = map.rules[static_cast<std::size_t>(rule)];
  for (int place = ways[static_cast<std::size_t>(way)].place;;) {
    const int w = WayOfPlace(rule, place);
    if (w >= 0) ways[static_cast<std::size_t>(w)].selected = true;
    if (place < 0) break;
    place = program.places[static_cast<std::size_t>(place)].parent;
  }
}

ReachWays WaysToFollow(const CompiledMap& map) {
  ReachWays r;
  r.keys = KeyClasses(map.rules);
  r.waysOf.resize(map.rules.size());
  // Only the entered rules differ between the ways of a rule: they bar alike.
  bool barring = false;
  // Takes `barring` by reference, so it must be set for the rule before its ways are added. `ways`
  // and `barring` grow together and share their numbering.
  auto add = [&r, &barring](std::size_t rule, int place) {
    r.waysOf[rule].push_back(static_cast<int>(r.ways.size()));
    WayReach way;
    way.rule = static_cast<int>(rule);
    way.place = place;
    r.ways.push_back(way);
    r.barring.push_back(barring);
  };
  r.onlyViews.resize(map.rules.size());
  for (std::size_t rule = 0; rule < map.rules.size(); ++rule) {
    const Program& program = map.rules[rule];
    barring = Barring(program);
    // A rule without references gets its one way here whether or not it can match. A rule with
    // three references gets three ways, or four if some path matches without entering any.
    if (program.places.empty() || MatchesOutsidePlaces(program)) add(rule, -1);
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
    // Chains compare number by number, a shorter one before those it begins: 1, then 1 0, then 2.
    // Equal chains, as from different lists, keep the order of their place numbers.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chains[a] < chains[b]; });
    for (std::size_t p : order) add(rule, static_cast<int>(p));
    // The first way that enters each rule itself, looked up on every win.
    std::vector<int>& of = r.wayOfPlace.emplace_back(program.places.size() + 1, -1);
    for (int w : r.waysOf[rule]) {
      int& at = of[static_cast<std::size_t>(r.ways[static_cast<std::size_t>(w)].place + 1)];
      if (at < 0) at = w;
    }
  }
  // Sized once all ways are known; each entry stays empty until MatchAlone first asks for that
  // way.
  r.aloneStarts.resize(r.ways.size());
  return r;
}

}  // namespace routelark::dialplan
