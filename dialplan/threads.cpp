/*
 * Simulates a compiled program by keeping a list of threads, each resting at a Match or Accept
 * step. StartThreads makes the first list; StepThreads advances the threads whose Match takes the
 * key and has Settle carry them through the keyless steps to their next rest. A step of the
 * program holds at most one thread, so the list never outgrows the program, however many ways of
 * matching there are. The order of the list matters, as AcceptingThread returns the first match it
 * finds.
 */
#include "dialplan/threads.h"

#include <algorithm>

namespace routelark::dialplan {
namespace {

// Follows every step that takes no key from `origin`, adding the threads that
// come to rest at a Match or Accept step. `slot` maps a step to the thread
// already resting there.
void Settle(const Program& program, Thread origin, Threads& out, std::vector<int>& slot,
            Preference preference, bool laterWins, bool* tie) {
  // `seen` is new for each origin, so a loop of keyless steps ends, yet a later origin can still
  // reach a taken slot and be compared there.
  std::vector<bool> seen(program.code.size(), false);
  std::vector<Thread> work{std::move(origin)};
  while (!work.empty()) {
    Thread t = std::move(work.back());
    work.pop_back();
    auto pc = static_cast<std::size_t>(t.pc);
    if (seen[pc] || !program.live[pc]) continue;
    seen[pc] = true;
    const Instruction& inst = program.code[pc];
    t.choices |= inst.choices;
    switch (inst.op) {
      case Op::Split: {
        Thread other = t;
        other.pc = inst.alt;
        work.push_back(std::move(other));  // taken after `next`: written order
        t.pc = inst.next;
        work.push_back(std::move(t));
        continue;
      }
      case Op::Emit:
        t.number += inst.text;
        break;
      case Op::Timer:
        t.timer = inst.seconds;
        break;
      case Op::Tone:
        t.tone = inst.text;
        break;
      case Op::Bar:
        t.barred = true;
        break;
      case Op::Fail:
        continue;
      case Op::Match:
      case Op::Accept: {
        int& at = slot[pc];
        if (at < 0) {
          at = static_cast<int>(out.size());
          out.push_back(std::move(t));
        } else {
          Thread& kept = out[static_cast<std::size_t>(at)];
          // With literal counts of 3 and 1 under MostLiterals, the thread with 3 stays or takes
          // over. WrittenOrder ignores the counts and treats every meeting as equal, leaving
          // `laterWins` to decide.
          bool better = preference == Preference::MostLiterals && t.literals > kept.literals;
          bool equal = preference == Preference::WrittenOrder || t.literals == kept.literals;
          if (equal && tie &&
              (t.number != kept.number || t.timer != kept.timer || t.barred != kept.barred)) {
            *tie = true;
          }
          // The winner is put in the loser's place, so the order of `out` does not change.
          if (better || (equal && laterWins)) kept = std::move(t);
        }
        continue;
      }
    }
    t.pc = inst.next;
    work.push_back(std::move(t));
  }
}

}  // namespace

Threads StartThreads(const Program& program, Preference preference, bool laterWins, bool* tie) {
  Threads out;
  std::vector<int> slot(program.code.size(), -1);
  Settle(program, Thread{.pc = program.start}, out, slot, preference, laterWins, tie);
  return out;
}

Threads StepThreads(const Program& program, const Threads& threads, char key,
                    Preference preference, bool laterWins, bool* tie) {
  if (threads.empty()) return {};
  Threads moved;
  for (const Thread& t : threads) {
    const Instruction& inst = program.code[static_cast<std::size_t>(t.pc)];
    // A thread at Accept takes no key and drops out here: a match only counts if no key follows
    // it.
    if (inst.op != Op::Match || !inst.chars.test(static_cast<unsigned char>(key))) continue;
    Thread next = t;
    next.pc = inst.next;
    next.literals += inst.literal ? 1 : 0;
    if (inst.copy) next.number += key;
    // Timer and tone describe what was passed since the last key, so a new key clears them before
    // Settle can set them again.
    next.timer = -1;
    next.tone.clear();
    moved.push_back(std::move(next));
  }
  if (moved.empty()) return {};
  if (preference == Preference::MostLiterals) {
    // Best-specified threads settle first and take the front of `out`; the stable sort keeps the
    // order of equal ones.
    std::stable_sort(moved.begin(), moved.end(),
                     [](const Thread& a, const Thread& b) { return a.literals > b.literals; });
  }
  Threads out;
  std::vector<int> slot(program.code.size(), -1);
  for (Thread& t : moved) Settle(program, std::move(t), out, slot, preference, laterWins, tie);
  return out;
}

// The pointer goes into `threads` and lasts only while that vector is unchanged.
const Thread* AcceptingThread(const Program& program, const Threads& threads) {
  for (const Thread& t : threads) {
    if (program.code[static_cast<std::size_t>(t.pc)].op == Op::Accept) return &t;
  }
  return nullptr;
}

bool CanTakeMore(const Program& program, const Threads& threads) {
  return std::any_of(threads.begin(), threads.end(), [&](const Thread& t) {
    return program.code[static_cast<std::size_t>(t.pc)].op == Op::Match;
  });
}

bool CanTake(const Program& program, const Threads& threads, char key) {
  return std::any_of(threads.begin(), threads.end(), [&](const Thread& t) {
    const Instruction& inst = program.code[static_cast<std::size_t>(t.pc)];
    return inst.op == Op::Match && inst.chars.test(static_cast<unsigned char>(key));
  });
}

std::optional<Thread> MatchWhole(const Program& program, std::string_view text, bool laterWins) {
  Threads threads = StartThreads(program, Preference::WrittenOrder, laterWins);
  for (char key : text) {
    if (threads.empty()) return std::nullopt;
    threads = StepThreads(program, threads, key, Preference::WrittenOrder, laterWins);
  }
  if (const Thread* t = AcceptingThread(program, threads)) return *t;
  return std::nullopt;
}

}  // namespace routelark::dialplan
