#include "dialplan/engine/threads.h"

#include <algorithm>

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

// Follows every step that takes no key from `origin`, adding the threads that
// come to rest at a Match or Accept step. The scratch's slots map a step to
// the thread already resting there in this round.
void Settle(const Program& program, Thread&& origin, Threads& out, ThreadScratch& s,
            Preference preference, bool laterWins, bool* tie) {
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
      const Instruction& inst = program.code[pc];
      t.choices |= inst.choices;
      bool rests = false;
      switch (inst.op) {
        case Op::Split:
          if (open(inst.alt)) {
            work.push_back(t);
            work.back().pc = inst.alt;
          }
          break;
        case Op::Emit:
          t.number += inst.text;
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
            Thread& kept = out[static_cast<std::size_t>(at)];
            bool better = preference == Preference::MostLiterals && t.literals > kept.literals;
            bool equal = preference == Preference::WrittenOrder || t.literals == kept.literals;
            if (equal && tie &&
                (t.number != kept.number || t.timer != kept.timer || t.barred != kept.barred)) {
              *tie = true;
            }
            if (better || (equal && laterWins)) kept = std::move(t);
          }
          break;
        }
      }
      if (rests) break;
      t.pc = inst.next;
    }
    if (work.empty()) return;
    t = std::move(work.back());
    work.pop_back();
  }
}

// Marks for a run of settling on `program`: new slots, and room for its
// steps in the marks of Settle.
void NewSlots(const Program& program, ThreadScratch& s) {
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
void Advance(Thread& t, const Instruction& inst, char key) {
  t.pc = inst.next;
  t.literals += inst.literal ? 1 : 0;
  if (inst.copy) t.number += key;
  t.timer = -1;
  t.tone = -1;
}

// The threads that take `key`, settled into `out`; from a mutable span the
// threads are moved. Settling goes by most literals first (stable), which
// is mostly the order they already stand in.
template <typename T>
void Step(const Program& program, std::span<T> threads, char key, Preference preference,
          bool laterWins, bool* tie, Threads& out, ThreadScratch& scratch) {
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
      Thread next = std::move(t);
      Advance(next, *inst, key);
      Settle(program, std::move(next), out, scratch, preference, laterWins, tie);
    }
    return;
  }
  Threads& moved = scratch.moved;
  moved.clear();
  for (T& t : threads) {
    if (const Instruction* inst = takes(t)) Advance(moved.emplace_back(std::move(t)), *inst, key);
  }
  SortByLiterals(moved);
  for (Thread& t : moved) Settle(program, std::move(t), out, scratch, preference, laterWins, tie);
}

}  // namespace

void StepThreadsInto(const Program& program, std::span<const Thread> threads, char key,
                     Preference preference, bool laterWins, bool* tie, Threads& out,
                     ThreadScratch& scratch) {
  Step(program, threads, key, preference, laterWins, tie, out, scratch);
}

void StepThreadsFrom(const Program& program, std::span<Thread> threads, char key,
                     Preference preference, bool laterWins, bool* tie, Threads& out,
                     ThreadScratch& scratch) {
  Step(program, threads, key, preference, laterWins, tie, out, scratch);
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

std::optional<Thread> MatchWhole(const Program& program, std::string_view text, bool laterWins,
                                 ThreadScratch& scratch) {
  // A first key that no first step takes, or a last one after which the
  // program cannot accept: nothing to follow.
  if (!text.empty() && (!program.firstKeys.test(static_cast<unsigned char>(text.front())) ||
                        !program.lastKeys.test(static_cast<unsigned char>(text.back())))) {
    return std::nullopt;
  }
  Threads& threads = scratch.current;
  Threads& next = scratch.following;
  threads.clear();
  StartThreadsInto(program, Preference::WrittenOrder, laterWins, nullptr, threads, scratch);
  for (char key : text) {
    if (threads.empty()) return std::nullopt;
    next.clear();
    StepThreadsFrom(program, threads, key, Preference::WrittenOrder, laterWins, nullptr, next,
                    scratch);
    std::swap(threads, next);
  }
  if (const Thread* t = AcceptingThread(program, threads)) return *t;
  return std::nullopt;
}

}  // namespace routelark::dialplan
