// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/threads.h"

#include <algorithm>
#include <type_traits>

namespace routelark::dialplan {
namespace {

// Starts a new round of marks: marks of earlier rounds read as unset. The
// marks must already cover the program.
unsigned NextRound(std::vector<unsigned>& marks, unsigned& round) {
  if (++round == 0) {
    std::fill(marks.begin(), marks.end(), 0u);
    round = 1;
  }
  return round;
}

// Whether two threads resting at one step would end differently.
bool Differ(const Thread& a, const Thread& b) {
  return a.number != b.number || a.timer != b.timer || a.barred != b.barred || a.place != b.place;
}

// Keeps the better of two threads resting at one step in `kept`.
void Keep(Thread& kept, Thread&& t, Preference preference, bool laterWins, bool* tie) {
  bool better = preference == Preference::MostLiterals && t.literals > kept.literals;
  bool equal = preference == Preference::WrittenOrder || t.literals == kept.literals;
  if (equal && tie && Differ(t, kept)) *tie = true;
  if (better || (equal && laterWins)) kept = std::move(t);
}

// The rule that `picks` takes in `list`, -1 when none is picked yet.
int PickIn(std::span<const Pick> picks, int list) {
  for (const Pick& p : picks) {
    if (p.list == list) return p.rule;
  }
  return -1;
}

// How the lists of ways are followed while settling: with `picks`, a split
// of a list goes only to the rule picked there, and a list with no pick
// stops settling, naming it in `need`; without, lists are plain splits.
struct Ways {
  std::span<const Pick> picks;
  bool apart = false;
  int need = -1;
};

// Follows every step that takes no key from `origin`, adding the threads that
// come to rest at a Match or Accept step. The scratch's slots map a step to
// the thread already resting there in this round. Kept inline in each
// caller: it runs for every thread at every key.
[[gnu::always_inline]] inline void Settle(const Program& program, Thread&& origin, Threads& out,
                                          ThreadScratch& s, Preference preference, bool laterWins,
                                          bool* tie, Ways& ways) {
  const unsigned round = NextRound(s.seen, s.seenAt);
  auto open = [&](int pc) {
    auto at = static_cast<std::size_t>(pc);
    return program.live[at] && s.seen[at] != round;
  };
  std::vector<Thread>& work = s.work;
  Thread& t = origin;
  for (;;) {
    // The thread goes on at once where it continues; a split leaves its
    // other way on the stack, taken after this one: written order.
    while (open(t.pc)) {
      auto pc = static_cast<std::size_t>(t.pc);
      s.seen[pc] = round;
      ++s.steps;
      const Instruction& inst = program.code[pc];
      t.choices |= inst.choices;
      bool rests = false;
      int next = inst.next;
      switch (inst.op) {
        case Op::Split:
          if (inst.list >= 0 && ways.apart) {
            const int pick = PickIn(ways.picks, inst.list);
            if (pick < 0) {
              ways.need = inst.list;
              work.clear();
              return;
            }
            next = program.lists[static_cast<std::size_t>(inst.list)]
                       .entries[static_cast<std::size_t>(pick)];
          } else if (open(inst.alt)) {
            work.push_back(t);
            work.back().pc = inst.alt;
          }
          break;
        case Op::Enter: {
          const auto depth = [&program](int place) {
            return place < 0 ? 0 : program.places[static_cast<std::size_t>(place)].depth;
          };
          if (depth(inst.place) > depth(t.place)) t.place = inst.place;
          break;
        }
        case Op::Emit:
          t.number += program.TextOf(inst);
          break;
        case Op::Timer:
          t.timer = inst.seconds;
          break;
        case Op::Tone:
          t.tone = t.pc;
          break;
        case Op::Bar:
          t.barred = true;
          break;
        case Op::Fail:
          rests = true;
          break;
        case Op::Match:
        case Op::Accept: {
          rests = true;
          int& at = s.slot[pc];
          if (s.slotRound[pc] != s.slotAt) {
            s.slotRound[pc] = s.slotAt;
            at = -1;
          }
          if (at < 0) {
            at = static_cast<int>(out.size());
            out.push_back(std::move(t));
          } else {
            Keep(out[static_cast<std::size_t>(at)], std::move(t), preference, laterWins, tie);
          }
          break;
        }
      }
      if (rests) break;
      t.pc = next;
    }
    if (work.empty()) return;
    t = std::move(work.back());
    work.pop_back();
  }
}

void Settle(const Program& program, Thread&& origin, Threads& out, ThreadScratch& s,
            Preference preference, bool laterWins, bool* tie) {
  Ways plain;
  Settle(program, std::move(origin), out, s, preference, laterWins, tie, plain);
}

// Marks for a run of settling on `program`: new slots, and room for its
// steps in the marks of Settle.
[[gnu::always_inline]] inline void NewSlots(const Program& program, ThreadScratch& s) {
  const std::size_t size = program.code.size();
  if (s.slot.size() < size) {
    s.slot.resize(size, -1);
    s.slotRound.resize(size, 0);
    s.seen.resize(size, 0);
  }
  NextRound(s.slotRound, s.slotAt);
}

// Most literals first, equal ones in the order they came.
void SortByLiterals(Threads& threads) {
  auto more = [](const Thread& a, const Thread& b) { return a.literals > b.literals; };
  if (threads.size() > 32) {
    std::stable_sort(threads.begin(), threads.end(), more);
    return;
  }
  for (std::size_t i = 1; i < threads.size(); ++i) {
    for (std::size_t j = i; j > 0 && more(threads[j], threads[j - 1]); --j) {
      std::swap(threads[j], threads[j - 1]);
    }
  }
}

}  // namespace

void StartThreadsInto(const Program& program, Preference preference, bool laterWins, bool* tie,
                      Threads& out, ThreadScratch& scratch) {
  NewSlots(program, scratch);
  Settle(program, Thread{.pc = program.start}, out, scratch, preference, laterWins, tie);
}

namespace {

// Moves `t` past the Match step `inst` that takes `key`.
[[gnu::always_inline]] inline void Advance(Thread& t, const Instruction& inst, char key) {
  t.pc = inst.next;
  t.literals += inst.literal ? 1 : 0;
  if (inst.copy) t.number += key;
  t.timer = -1;
  t.tone = -1;
}

// The threads that take `key`, settled into `out`; from a mutable span the
// threads are moved. Settling goes by most literals first (stable), which
// is mostly the order they already stand in.
// With `ways` stepping stops where a list still needs a pick. Kept inline in
// each caller: it runs for every class at every key.
template <typename T>
[[gnu::always_inline]] inline void Step(const Program& program, std::span<T> threads, char key,
                                        Preference preference, bool laterWins, bool* tie,
                                        Threads& out, ThreadScratch& scratch, Ways& ways) {
  auto takes = [&](const Thread& t) -> const Instruction* {
    const Instruction& inst = program.code[static_cast<std::size_t>(t.pc)];
    return inst.op == Op::Match && inst.chars.test(static_cast<unsigned char>(key)) ? &inst
                                                                                    : nullptr;
  };
  bool any = false;
  bool ordered = true;
  int last = 0;
  for (const Thread& t : threads) {
    const Instruction* inst = takes(t);
    if (!inst) continue;
    const int literals = t.literals + (inst->literal ? 1 : 0);
    if (any && literals > last) ordered = false;
    last = literals;
    any = true;
  }
  if (!any) return;
  NewSlots(program, scratch);
  if (ordered || preference != Preference::MostLiterals) {
    for (T& t : threads) {
      const Instruction* inst = takes(t);
      if (!inst) continue;
      if constexpr (std::is_const_v<T>) {
        Thread next = t;
        Advance(next, *inst, key);
        Settle(program, std::move(next), out, scratch, preference, laterWins, tie, ways);
      } else {
        // The threads stepped from are left to be cleared: each goes on in place.
        Advance(t, *inst, key);
        Settle(program, std::move(t), out, scratch, preference, laterWins, tie, ways);
      }
      if (ways.need >= 0) return;
    }
    return;
  }
  Threads& moved = scratch.moved;
  moved.clear();
  for (T& t : threads) {
    if (const Instruction* inst = takes(t)) Advance(moved.emplace_back(std::move(t)), *inst, key);
  }
  SortByLiterals(moved);
  for (Thread& t : moved) {
    Settle(program, std::move(t), out, scratch, preference, laterWins, tie, ways);
    if (ways.need >= 0) return;
  }
}

}  // namespace

void StepThreadsFrom(const Program& program, std::span<Thread> threads, char key,
                     Preference preference, bool laterWins, bool* tie, Threads& out,
                     ThreadScratch& scratch) {
  Ways plain;
  Step(program, threads, key, preference, laterWins, tie, out, scratch, plain);
}

void WayThreads::Clear() {
  threads.clear();
  picks.clear();
  classes.clear();
}

namespace {

// Keeping ways apart costs work in step with the classes tried times the
// steps their threads settle through. Only a loop or optional element
// before many lists whose rules match alike makes a rule reach these
// bounds; its ways then share their threads in one class.
constexpr std::size_t kMaxClassesPerRule = 512;
constexpr std::size_t kMaxStepsPerKey = std::size_t{1} << 20;

// Settles the threads of one class with `picks` into `out`: from the
// start with no `threads`, else after `key`. Returns the list that still
// needs a pick (the threads settled so far taken back), or -1. Kept inline
// in each caller: it runs for every class at every key.
[[gnu::always_inline]] inline int Attempt(const Program& program, std::span<const Thread> threads,
                                          bool start, char key, std::span<const Pick> picks,
                                          bool apart, bool laterWins, bool* tie, Threads& out,
                                          ThreadScratch& scratch) {
  const std::size_t mark = out.size();
  Ways ways{picks, apart, -1};
  bool tied = false;
  if (start) {
    NewSlots(program, scratch);
    Settle(program, Thread{.pc = program.start}, out, scratch, Preference::MostLiterals, laterWins,
           &tied, ways);
  } else {
    Step(program, threads, key, Preference::MostLiterals, laterWins, &tied, out, scratch, ways);
  }
  if (ways.need >= 0) {
    out.resize(mark);
    return ways.need;
  }
  if (tie && tied) *tie = true;
  return -1;
}

// Appends a class of `rule` of the threads from the last class on, if any.
[[gnu::always_inline]] inline void AddClass(WayThreads& out, int rule, bool together) {
  const std::size_t from = out.classes.empty() ? 0 : out.classes.back().threadsEnd;
  if (out.threads.size() > from)
    out.classes.push_back({rule, out.threads.size(), out.picks.size(), together});
}

// Settles one class under every pick its threads come to, each pick a
// class of its own, in written order. False when the steps settled come
// to `stepsEnd` first. Kept inline in each caller, as Attempt is.
[[gnu::always_inline]] inline bool Fork(const Program& program, std::span<const Thread> threads,
                                        bool start, char key, std::span<const Pick> picks, int rule,
                                        bool together, bool laterWins, bool* tie, WayThreads& out,
                                        ThreadScratch& scratch, std::size_t stepsEnd) {
  if (together) {
    Attempt(program, threads, start, key, {}, false, laterWins, tie, out.threads, scratch);
    AddClass(out, rule, true);
    return true;
  }
  // The picks still to try, a stack whose buffers are kept for the next
  // class: the first `pending` are in use.
  std::vector<std::vector<Pick>>& trials = scratch.trials;
  std::size_t pending = 0;
  auto push = [&trials, &pending](std::span<const Pick> from) -> std::vector<Pick>& {
    if (pending == trials.size()) trials.emplace_back();
    std::vector<Pick>& next = trials[pending++];
    next.assign(from.begin(), from.end());
    return next;
  };
  // The class's own picks are tried first, where they stand: mostly they
  // settle it.
  std::vector<Pick>& trial = scratch.trial;
  std::span<const Pick> current = picks;
  for (;;) {
    if (scratch.steps > stepsEnd) return false;
    const int need =
        Attempt(program, threads, start, key, current, true, laterWins, tie, out.threads, scratch);
    if (need >= 0) {
      // Each rule of the list that can still match, the first tried first.
      const WayList& list = program.lists[static_cast<std::size_t>(need)];
      for (std::size_t r = list.entries.size(); r-- > 0;) {
        if (!program.live[static_cast<std::size_t>(list.entries[r])]) continue;
        std::vector<Pick>& next = push(current);
        auto at = std::lower_bound(next.begin(), next.end(), need,
                                   [](const Pick& p, int l) { return p.list < l; });
        next.insert(at, Pick{need, static_cast<int>(r)});
      }
    } else if (const std::size_t from = out.classes.empty() ? 0 : out.classes.back().threadsEnd;
               out.threads.size() > from) {
      // A pick is kept while a thread stands before its list: only those
      // can still come to it.
      for (const Pick& p : current) {
        const int entry = program.lists[static_cast<std::size_t>(p.list)].entry;
        if (std::any_of(out.threads.begin() + static_cast<std::ptrdiff_t>(from), out.threads.end(),
                        [entry](const Thread& t) { return t.pc > entry; })) {
          out.picks.push_back(p);
        }
      }
      AddClass(out, rule, false);
    }
    if (pending == 0) return true;
    trial.swap(trials[--pending]);
    current = trial;
  }
}

std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The class's picks and the steps its threads stand at, as one number.
std::uint64_t ClassKey(const WayThreads& ways, std::size_t k) {
  std::uint64_t key = ways.classes[k].together ? 1 : 0;
  for (const Thread& t : ways.ThreadsOf(k)) key += Mixed(static_cast<std::uint64_t>(t.pc));
  for (const Pick& p : ways.PicksOf(k)) {
    key += Mixed((static_cast<std::uint64_t>(p.list) << 32) ^ static_cast<std::uint64_t>(p.rule));
  }
  return key;
}

// Whether two classes go on alike: the same picks, threads at the same steps.
bool Alike(const WayThreads& ways, std::size_t a, std::size_t b, ThreadScratch& scratch) {
  std::span<const Thread> ta = ways.ThreadsOf(a), tb = ways.ThreadsOf(b);
  if (ways.classes[a].together != ways.classes[b].together || ta.size() != tb.size() ||
      !std::ranges::equal(ways.PicksOf(a), ways.PicksOf(b))) {
    return false;
  }
  std::vector<std::size_t>& pcs = scratch.pcs;
  pcs.clear();
  for (const Thread& t : ta) pcs.push_back(static_cast<std::size_t>(t.pc));
  const std::size_t half = pcs.size();
  for (const Thread& t : tb) pcs.push_back(static_cast<std::size_t>(t.pc));
  std::sort(pcs.begin(), pcs.begin() + static_cast<std::ptrdiff_t>(half));
  std::sort(pcs.begin() + static_cast<std::ptrdiff_t>(half), pcs.end());
  return std::equal(pcs.begin(), pcs.begin() + static_cast<std::ptrdiff_t>(half),
                    pcs.begin() + static_cast<std::ptrdiff_t>(half));
}

// Whether the keys are all different, by a table of the keys seen, open
// addressed; `table` is reused.
bool AllDiffer(const std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& table) {
  std::size_t size = 16;
  while (size < 2 * keys.size()) size *= 2;
  // Slots hold a key plus one; 0 marks a free slot, and a key of ~0 is
  // noted apart.
  table.assign(size, 0);
  bool full = false;
  for (std::uint64_t key : keys) {
    if (key == ~std::uint64_t{0}) {
      if (full) return false;
      full = true;
      continue;
    }
    for (std::size_t at = key & (size - 1);; at = (at + 1) & (size - 1)) {
      if (table[at] == 0) {
        table[at] = key + 1;
        break;
      }
      if (table[at] == key + 1) return false;
    }
  }
  return true;
}

// Whether no step has threads of two of the classes from `first` on: then
// no two go on alike, as a class has one thread at each of its steps. The
// marks of settling, which cover the rule's program, note the steps seen.
bool NoStepShared(std::size_t first, const WayThreads& out, ThreadScratch& scratch) {
  const unsigned round = NextRound(scratch.seen, scratch.seenAt);
  const std::size_t from = first == 0 ? 0 : out.classes[first - 1].threadsEnd;
  for (std::size_t i = from; i < out.threads.size(); ++i) {
    unsigned& mark = scratch.seen[static_cast<std::size_t>(out.threads[i].pc)];
    if (mark == round) return false;
    mark = round;
  }
  return true;
}

// Merges the classes from `first` on: with `alike`, those that go on alike;
// without, all of them into one whose ways share their threads.
void MergeClasses(std::size_t first, bool alike, bool laterWins, bool* tie, WayThreads& out,
                  ThreadScratch& scratch) {
  const std::size_t count = out.classes.size() - first;
  if (alike && NoStepShared(first, out, scratch)) return;
  std::vector<std::uint64_t>& keys = scratch.keys;
  std::vector<std::size_t>& order = scratch.order;
  keys.assign(count, 0);
  order.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (alike) keys[i] = ClassKey(out, first + i);
    order[i] = i;
  }
  // Classes that all differ stay as they are.
  if (alike && AllDiffer(keys, scratch.seenKeys)) return;
  // Of equal keys the class written first comes first.
  std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
    return keys[a] < keys[b] || (keys[a] == keys[b] && a < b);
  });
  // into[i]: the class that class i merges into, itself when it stays.
  std::vector<std::size_t>& into = scratch.into;
  into.resize(count);
  for (std::size_t i = 0; i < count; ++i) into[i] = i;
  for (std::size_t a = 0; a < count;) {
    std::size_t b = a;
    while (b < count && keys[order[b]] == keys[order[a]]) ++b;
    for (std::size_t i = a; i < b; ++i) {
      const std::size_t ci = order[i];
      for (std::size_t j = a; j < i && into[ci] == ci; ++j) {
        const std::size_t cj = order[j];  // before ci: the stable sort keeps written order
        if (into[cj] == cj && (!alike || Alike(out, first + ci, first + cj, scratch))) {
          into[ci] = cj;
        }
      }
    }
    a = b;
  }
  WayThreads& merged = scratch.merged;
  merged.Clear();
  const std::size_t threadsFrom = first == 0 ? 0 : out.classes[first - 1].threadsEnd;
  const std::size_t picksFrom = first == 0 ? 0 : out.classes[first - 1].picksEnd;
  for (std::size_t i = 0; i < count; ++i) {
    if (into[i] != i) continue;
    const auto start = static_cast<std::ptrdiff_t>(merged.threads.size());
    for (const Thread& t : out.ThreadsOf(first + i)) merged.threads.push_back(t);
    if (alike) {
      for (const Pick& p : out.PicksOf(first + i)) merged.picks.push_back(p);
    }
    for (std::size_t j = i + 1; j < count; ++j) {
      if (into[j] != i) continue;
      for (const Thread& t : out.ThreadsOf(first + j)) {
        auto same = std::find_if(merged.threads.begin() + start, merged.threads.end(),
                                 [&t](const Thread& u) { return u.pc == t.pc; });
        if (same == merged.threads.end()) {
          merged.threads.push_back(t);
        } else {
          Keep(*same, Thread(t), Preference::MostLiterals, laterWins, tie);
        }
      }
    }
    merged.classes.push_back({out.classes[first + i].rule, threadsFrom + merged.threads.size(),
                              picksFrom + merged.picks.size(),
                              !alike || out.classes[first + i].together});
  }
  out.threads.resize(threadsFrom);
  out.threads.insert(out.threads.end(), merged.threads.begin(), merged.threads.end());
  out.picks.resize(picksFrom);
  out.picks.insert(out.picks.end(), merged.picks.begin(), merged.picks.end());
  out.classes.resize(first);
  out.classes.insert(out.classes.end(), merged.classes.begin(), merged.classes.end());
}

// The classes of one rule appended from `first` on, those that go on alike
// merged; too many, or stepped with too much work, become one.
void Finish(const Program& program, std::span<const Thread> all, bool start, char key, int rule,
            bool done, std::size_t first, bool laterWins, bool* tie, WayThreads& out,
            ThreadScratch& scratch) {
  if (!done) {
    out.threads.resize(first == 0 ? 0 : out.classes[first - 1].threadsEnd);
    out.picks.resize(first == 0 ? 0 : out.classes[first - 1].picksEnd);
    out.classes.resize(first);
    Attempt(program, all, start, key, {}, false, laterWins, tie, out.threads, scratch);
    AddClass(out, rule, true);
    return;
  }
  if (out.classes.size() - first < 2) return;
  MergeClasses(first, true, laterWins, tie, out, scratch);
  if (out.classes.size() - first > kMaxClassesPerRule) {
    MergeClasses(first, false, laterWins, tie, out, scratch);
  }
}

}  // namespace

void StartWays(const Program& program, int rule, bool laterWins, bool* tie, WayThreads& out,
               ThreadScratch& scratch) {
  const std::size_t first = out.classes.size();
  const bool done = Fork(program, {}, true, '\0', {}, rule, false, laterWins, tie, out, scratch,
                         scratch.steps + kMaxStepsPerKey);
  Finish(program, {}, true, '\0', rule, done, first, laterWins, tie, out, scratch);
}

void StepWays(const Program& program, const WayThreads& from, std::size_t begin, std::size_t end,
              char key, bool laterWins, bool* tie, WayThreads& out, ThreadScratch& scratch) {
  const std::size_t first = out.classes.size();
  const int rule = from.classes[begin].rule;
  const std::size_t stepsEnd = scratch.steps + kMaxStepsPerKey;
  bool done = true;
  for (std::size_t k = begin; k < end && done; ++k) {
    done = Fork(program, from.ThreadsOf(k), false, key, from.PicksOf(k), rule,
                from.classes[k].together, laterWins, tie, out, scratch, stepsEnd);
  }
  const std::size_t threadsFrom = begin == 0 ? 0 : from.classes[begin - 1].threadsEnd;
  std::span<const Thread> all(from.threads.data() + threadsFrom,
                              from.classes[end - 1].threadsEnd - threadsFrom);
  Finish(program, all, false, key, rule, done, first, laterWins, tie, out, scratch);
}

const Thread* AcceptingThread(const Program& program, std::span<const Thread> threads) {
  for (const Thread& t : threads) {
    if (program.code[static_cast<std::size_t>(t.pc)].op == Op::Accept) return &t;
  }
  return nullptr;
}

bool CanTakeMore(const Program& program, std::span<const Thread> threads) {
  return std::any_of(threads.begin(), threads.end(), [&](const Thread& t) {
    return program.code[static_cast<std::size_t>(t.pc)].op == Op::Match;
  });
}

bool CanTake(const Program& program, std::span<const Thread> threads, char key) {
  return std::any_of(threads.begin(), threads.end(), [&](const Thread& t) {
    const Instruction& inst = program.code[static_cast<std::size_t>(t.pc)];
    return inst.op == Op::Match && inst.chars.test(static_cast<unsigned char>(key));
  });
}

bool MayMatchWhole(const Program& program, std::string_view text) {
  return text.empty() || (program.firstKeys.test(static_cast<unsigned char>(text.front())) &&
                          program.lastKeys.test(static_cast<unsigned char>(text.back())));
}

std::optional<Thread> MatchOnFromStart(const Program& program, std::string_view text,
                                       bool laterWins, ThreadScratch& scratch, bool* met) {
  Threads& threads = scratch.current;
  Threads& next = scratch.following;
  for (char key : text) {
    if (threads.empty()) return std::nullopt;
    next.clear();
    StepThreadsFrom(program, threads, key, Preference::WrittenOrder, laterWins, met, next, scratch);
    std::swap(threads, next);
  }
  if (const Thread* t = AcceptingThread(program, threads)) return *t;
  return std::nullopt;
}

std::optional<Thread> MatchWhole(const Program& program, std::string_view text, bool laterWins,
                                 ThreadScratch& scratch, bool* met) {
  if (!MayMatchWhole(program, text)) return std::nullopt;
  scratch.current.clear();
  StartThreadsInto(program, Preference::WrittenOrder, laterWins, met, scratch.current, scratch);
  return MatchOnFromStart(program, text, laterWins, scratch, met);
}

namespace {

// Marks in `ends` the steps from which a match can end with `last`: a
// Match step that takes it and goes on to an Accept without a key, or a
// step that goes on to a marked one.
void MarkEndingWith(const Program& program, char last, ThreadScratch& scratch) {
  const std::vector<Instruction>& code = program.code;
  std::vector<char>& ends = scratch.ends;
  std::vector<char>& accepts = scratch.accepts;  // an Accept follows without a key
  ends.assign(code.size(), 0);
  accepts.assign(code.size(), 0);
  // Another pass is needed only when a step changed after a step before it
  // read it; the marks of settling note, per pass, the steps read so.
  std::vector<unsigned>& readEarly = scratch.seen;
  for (bool again = true; again;) {
    again = false;
    const unsigned pass = NextRound(readEarly, scratch.seenAt);
    for (std::size_t i = 0; i < code.size(); ++i) {
      const Instruction& inst = code[i];
      char accept = 0, end = 0;
      if (inst.op == Op::Accept) {
        accept = 1;
      } else if (inst.op != Op::Fail) {
        const auto next = static_cast<std::size_t>(inst.next);
        const auto alt = static_cast<std::size_t>(inst.op == Op::Split ? inst.alt : inst.next);
        if (next > i) readEarly[next] = pass;
        if (alt > i) readEarly[alt] = pass;
        if (inst.op == Op::Match) {
          end = ends[next] || (accepts[next] && inst.chars.test(static_cast<unsigned char>(last)));
        } else {
          accept = accepts[next] || accepts[alt];
          end = ends[next] || ends[alt];
        }
      }
      if (accept != accepts[i] || end != ends[i]) {
        accepts[i] = accept;
        ends[i] = end;
        again = again || readEarly[i] == pass;
      }
    }
  }
}

// Below this many threads, following them costs less than marking the
// steps a match can end from.
constexpr std::size_t kPruneFrom = 8;

// Drops the threads of a match of `text` that rest where no match can end
// with its last key, while keys remain to be taken. Those threads could
// meet only threads resting at the same steps after the same keys, which
// are as lost: what the threads that can still match come to is the same.
void DropLost(const Program& program, std::string_view text, std::size_t taken, Threads& threads,
              bool& marked, ThreadScratch& scratch) {
  if (taken == text.size() || threads.size() < kPruneFrom) return;
  if (!marked) {
    MarkEndingWith(program, text.back(), scratch);
    marked = true;
  }
  std::erase_if(threads, [&scratch](const Thread& t) {
    return !scratch.ends[static_cast<std::size_t>(t.pc)];
  });
}

}  // namespace

WholeReadings MatchReadings(const Program& program, std::string_view text, ThreadScratch& scratch) {
  WholeReadings readings;
  if (!text.empty() && (!program.firstKeys.test(static_cast<unsigned char>(text.front())) ||
                        !program.lastKeys.test(static_cast<unsigned char>(text.back())))) {
    return readings;
  }
  Threads& threads = scratch.current;
  Threads& next = scratch.following;
  Threads& parted = scratch.parted;
  threads.clear();
  bool& met = readings.met;
  StartThreadsInto(program, Preference::WrittenOrder, false, &met, threads, scratch);
  const bool metAtStart = met;
  bool marked = false;
  DropLost(program, text, 0, threads, marked, scratch);
  // Until the readings part, each key is stepped from a copy, so that the
  // threads before the key where they part are kept for the later reading.
  std::size_t partedAt = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (threads.empty()) return readings;
    next.clear();
    if (met) {
      StepThreadsFrom(program, threads, text[i], Preference::WrittenOrder, false, nullptr, next,
                      scratch);
    } else {
      Ways plain;
      Step(program, std::span<const Thread>(threads), text[i], Preference::WrittenOrder, false,
           &met, next, scratch, plain);
      if (met) {
        partedAt = i;
        std::swap(parted, threads);
      }
    }
    std::swap(threads, next);
    DropLost(program, text, i + 1, threads, marked, scratch);
  }
  const Thread* first = AcceptingThread(program, threads);
  if (!first) return readings;
  readings.first = *first;
  if (!met) return readings;
  // Up to where they part, the readings keep threads at the same steps
  // writing the same numbers; the later one goes on from there.
  if (metAtStart) {
    threads.clear();
    StartThreadsInto(program, Preference::WrittenOrder, true, nullptr, threads, scratch);
    DropLost(program, text, 0, threads, marked, scratch);
  } else {
    std::swap(threads, parted);
  }
  for (std::size_t i = metAtStart ? 0 : partedAt; i < text.size(); ++i) {
    if (threads.empty()) return readings;
    next.clear();
    StepThreadsFrom(program, threads, text[i], Preference::WrittenOrder, true, nullptr, next,
                    scratch);
    std::swap(threads, next);
    DropLost(program, text, i + 1, threads, marked, scratch);
  }
  if (const Thread* later = AcceptingThread(program, threads)) readings.later = later->number;
  return readings;
}

}  // namespace routelark::dialplan
