// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/way_classes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace routelark::dialplan {
namespace {

// Merged classes and steps past these bounds are left to StepWays, which
// joins a rule's ways into one class somewhat later (threads.cpp); both
// bounds lie below its own, so that every list stepped here is one it
// keeps apart.
constexpr std::size_t kMostClassesPerRule = 512;
constexpr std::size_t kMostStepsPerKey = std::size_t{1} << 16;

void Put(std::string& text, std::int32_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  text.append(bytes, sizeof value);
}

std::uint64_t StepHash(const Program& program, std::size_t at) {
  const Instruction& inst = program.code[at];
  std::uint64_t h = Mixed(static_cast<std::uint64_t>(inst.op) << 40 ^
                          static_cast<std::uint64_t>(inst.literal) << 33 ^
                          static_cast<std::uint64_t>(inst.copy) << 32 ^
                          static_cast<std::uint64_t>(program.live[at]) << 34 ^
                          static_cast<std::uint32_t>(inst.seconds));
  h = Mixed(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(inst.next)) << 32 ^
                 static_cast<std::uint32_t>(inst.alt)));
  h = Mixed(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(inst.list)) << 32 ^
                 static_cast<std::uint32_t>(inst.index)));
  h = Mixed(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(inst.place)) << 32 ^
                 inst.choices));
  if (inst.op == Op::Match) h = Mixed(h ^ std::hash<CharSet>{}(inst.chars));
  if (const std::string_view text = program.TextOf(inst); !text.empty()) {
    h = Mixed(h ^ std::hash<std::string_view>{}(text));
  }
  return h;
}

bool SameStep(const Program& a, const Program& b, std::size_t at) {
  const Instruction& x = a.code[at];
  const Instruction& y = b.code[at];
  return x.op == y.op && x.next == y.next && x.alt == y.alt && x.chars == y.chars &&
         x.literal == y.literal && x.copy == y.copy && a.TextOf(x) == b.TextOf(y) &&
         x.seconds == y.seconds && x.choices == y.choices && x.list == y.list &&
         x.index == y.index && x.place == y.place && a.live[at] == b.live[at];
}

// The lists of ways and the referenced rules as stepping reads them.
bool SameLayout(const Program& a, const Program& b) {
  if (a.places.size() != b.places.size() || a.lists.size() != b.lists.size()) return false;
  for (std::size_t p = 0; p < a.places.size(); ++p) {
    if (a.places[p].depth != b.places[p].depth || a.places[p].parent != b.places[p].parent) {
      return false;
    }
  }
  for (std::size_t l = 0; l < a.lists.size(); ++l) {
    if (a.lists[l].entry != b.lists[l].entry || a.lists[l].entries != b.lists[l].entries) {
      return false;
    }
  }
  return true;
}

// Puts the next number, whose hash is `hash`, in the free slot `slot`;
// the slots double once half of them are taken.
void Add(std::vector<std::uint32_t>& slots, std::size_t slot, std::vector<std::uint64_t>& hashes,
         std::uint64_t hash) {
  hashes.push_back(hash);
  slots[slot] = static_cast<std::uint32_t>(hashes.size());
  if (hashes.size() * 2 <= slots.size()) return;
  slots.assign(slots.size() * 2, 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t k = 0; k < hashes.size(); ++k) {
    std::size_t at = hashes[k] & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = static_cast<std::uint32_t>(k + 1);
  }
}

// Writes `value` for key `key` and every key of `alike` into the row of
// `table` from `row`.
template <typename T>
void SetAlike(std::vector<T>& table, std::size_t row, std::uint64_t alike, std::size_t key,
              const T& value) {
  table[row + key] = value;
  for (; alike != 0; alike &= alike - 1) {
    table[row + static_cast<std::size_t>(std::countr_zero(alike))] = value;
  }
}

}  // namespace

WayClassTable::WayClassTable(std::span<const char> keys) : keys(keys.begin(), keys.end()) {}

std::vector<int> WayClassTable::AddRules(const CompiledMap& map) {
  std::vector<int> frames;
  for (const Program& program : map.rules) {
    frames.push_back(static_cast<int>(programs.size()));
    programs.push_back(&program);
    const std::size_t size = program.code.size();
    Ends& ends = ends_.emplace_back();
    ends.hashes.assign(size + 1, 0);
    for (std::size_t at = 0; at < size; ++at) {
      ends.hashes[at + 1] = Mixed(ends.hashes[at] * 0x9e3779b97f4a7c15ull + StepHash(program, at));
    }
    // The steps below `to` lead nowhere else when none of them names a
    // later step.
    std::vector<bool> closed(size + 1, true);
    int farthest = -1;
    for (std::size_t at = 0; at < size; ++at) {
      const Instruction& inst = program.code[at];
      farthest = std::max({farthest, inst.next, inst.alt});
      if (inst.op == Op::Split && inst.list >= 0) {
        for (int entry : program.lists[static_cast<std::size_t>(inst.list)].entries) {
          farthest = std::max(farthest, entry);
        }
      }
      closed[at + 1] = farthest <= static_cast<int>(at);
    }
    ends.closedTo.assign(size, static_cast<int>(size));
    for (std::size_t at = size; at-- > 0;) {
      ends.closedTo[at] =
          closed[at + 1] || at + 1 == size ? static_cast<int>(at + 1) : ends.closedTo[at + 1];
    }
  }
  return frames;
}

// How many steps from the first on programs `a` and `b` have alike.
std::size_t WayClassTable::SameEnd(int a, int b) {
  const Program& x = *programs[static_cast<std::size_t>(a)];
  const Program& y = *programs[static_cast<std::size_t>(b)];
  if (a == b) return x.code.size();
  const std::uint64_t key =
      static_cast<std::uint64_t>(std::min(a, b)) << 32 | static_cast<std::uint32_t>(std::max(a, b));
  auto [at, added] = sameEnd_.try_emplace(key, 0);
  if (!added || !SameLayout(x, y)) return at->second;
  std::size_t same = 0;
  const std::size_t most = std::min(x.code.size(), y.code.size());
  while (same < most && SameStep(x, y, same)) ++same;
  at->second = same;
  return same;
}

// The number of the steps of program `frame` that threads at steps up to
// `pc` can come to: those below the first step past `pc` that none of them
// leads to or beyond, so that they decide all that follows. A rule is laid
// out from its end (its Accept first), so rules that end alike have these
// steps alike.
int WayClassTable::RegionOf(int frame, int pc) {
  const Ends& ends = ends_[static_cast<std::size_t>(frame)];
  const std::size_t length =
      pc < 0 ? 0 : static_cast<std::size_t>(ends.closedTo[static_cast<std::size_t>(pc)]);
  const std::uint64_t key = static_cast<std::uint64_t>(frame) << 32 | length;
  if (auto known = regionAt_.find(key); known != regionAt_.end()) return known->second;
  std::vector<int>& alike = regionsByHash_[Mixed(ends.hashes[length] + length)];
  int region = -1;
  for (int r : alike) {
    const Region& other = regions_[static_cast<std::size_t>(r)];
    if (other.length == length && SameEnd(frame, other.frame) >= length) region = r;
    if (region >= 0) break;
  }
  if (region < 0) {
    region = static_cast<int>(regions_.size());
    regions_.push_back({frame, length});
    alike.push_back(region);
  }
  regionAt_.emplace(key, region);
  return region;
}

std::uint64_t WayClassTable::Takes(const Program& program, int pc) const {
  const Instruction& inst = program.code[static_cast<std::size_t>(pc)];
  std::uint64_t taken = 0;
  if (inst.op != Op::Match) return taken;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (inst.chars.test(static_cast<unsigned char>(keys[k]))) taken |= std::uint64_t{1} << k;
  }
  return taken;
}

LiveClass WayClassTable::Intern(int frame, bool together, std::span<const Thread> threads,
                                std::span<const Pick> picks) {
  std::int32_t least = threads.empty() ? 0 : threads.front().literals;
  for (const Thread& t : threads) least = std::min(least, static_cast<std::int32_t>(t.literals));
  const Program& program = *programs[static_cast<std::size_t>(frame)];
  int highest = -1;
  for (const Thread& t : threads) highest = std::max(highest, t.pc);
  const int region = RegionOf(frame, highest);
  std::uint64_t hash = Mixed(static_cast<std::uint64_t>(region) << 1 | (together ? 1 : 0));
  for (const Thread& t : threads) {
    hash = Mixed(hash ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.pc)) << 32 ^
                         static_cast<std::uint32_t>(t.literals - least)));
    hash = Mixed(hash ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.timer)) << 32 ^
                         static_cast<std::uint32_t>(t.place) ^ (t.barred ? 1ull << 63 : 0)));
  }
  for (const Pick& p : picks) {
    hash = Mixed(hash ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.list)) << 32 ^
                         static_cast<std::uint32_t>(p.rule)));
  }
  auto same = [&](const WayClass& known) {
    if (known.region != region || known.together != together ||
        known.threads.size() != threads.size() || !std::ranges::equal(known.picks, picks)) {
      return false;
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
      const Thread& k = known.threads[i];
      const Thread& t = threads[i];
      if (k.pc != t.pc || k.literals != t.literals - least || k.timer != t.timer ||
          k.place != t.place || k.barred != t.barred) {
        return false;
      }
    }
    return true;
  };
  std::size_t slot = hash & (classSlots_.size() - 1);
  for (; classSlots_[slot] != 0; slot = (slot + 1) & (classSlots_.size() - 1)) {
    const std::uint32_t id = classSlots_[slot] - 1;
    if (classHashes_[id] == hash && same(classes[id]))
      return {static_cast<std::int32_t>(id), least};
  }
  const auto id = static_cast<std::int32_t>(classes.size());
  Add(classSlots_, slot, classHashes_, hash);
  WayClass& c = classes.emplace_back();
  c.frame = frame;
  c.region = region;
  c.together = together;
  c.picks.assign(picks.begin(), picks.end());
  c.threads.reserve(threads.size());
  for (const Thread& t : threads) {
    Thread& kept = c.threads.emplace_back();
    kept.pc = t.pc;
    kept.literals = t.literals - least;
    kept.timer = t.timer;
    kept.barred = t.barred;
    kept.place = t.place;
    c.mostLiterals = std::max(c.mostLiterals, kept.literals);
  }
  // The shape: what MergeClasses compares (threads.cpp).
  std::vector<int>& pcs = pcs_;
  pcs.clear();
  for (const Thread& t : threads) pcs.push_back(t.pc);
  std::sort(pcs.begin(), pcs.end());
  text_.clear();
  Put(text_, region);
  text_.push_back(together ? 'T' : 'C');
  for (int pc : pcs) Put(text_, pc);
  text_.push_back('/');
  for (const Pick& p : picks) {
    Put(text_, p.list);
    Put(text_, p.rule);
  }
  c.shape = shapes_.try_emplace(text_, static_cast<int>(shapes_.size())).first->second;
  shapeOf_.push_back(c.shape);
  shapeRound_.resize(shapes_.size(), 0u);
  shapeAt_.resize(shapes_.size(), 0);
  const Thread* accepting = AcceptingThread(program, c.threads);
  c.accepting = accepting ? static_cast<int>(accepting - c.threads.data()) : -1;
  c.acceptLiterals = accepting ? accepting->literals : 0;
  c.acceptTimer = accepting ? accepting->timer : -1;
  c.takesMore = CanTakeMore(program, c.threads);
  c.state = c.threads.empty() ? RuleState::MM
            : !accepting      ? RuleState::PM
            : c.takesMore     ? RuleState::IM
                              : RuleState::EM;
  c.takesHash = CanTake(program, c.threads, '#');
  moves_.resize(classes.size() * keys.size());
  if (keys.size() <= 64) {
    const std::size_t from = alike_.size();
    const std::uint64_t every =
        keys.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << keys.size()) - 1;
    alike_.resize(from + keys.size(), every);
    for (const Thread& t : c.threads) {
      const std::uint64_t taken = Takes(program, t.pc);
      for (std::size_t k = 0; k < keys.size(); ++k) {
        alike_[from + k] &= (taken >> k & 1) != 0 ? taken : ~taken;
      }
    }
  }
  return {id, least};
}

// The classes of one rule's block with their threads, to be stepped in
// the program of the class whose steps reach farthest (which has the
// others' steps too); returns that program.
int WayClassTable::Materialise(std::span<const LiveClass> live, WayThreads& into) const {
  into.Clear();
  int frame = (*this)[live.front()].frame;
  std::size_t longest = 0;
  for (LiveClass l : live) {
    const WayClass& c = (*this)[l];
    const std::size_t length = regions_[static_cast<std::size_t>(c.region)].length;
    if (length > longest) longest = length, frame = c.frame;
  }
  for (LiveClass l : live) {
    const WayClass& c = (*this)[l];
    for (Thread t : c.threads) {
      t.literals += l.literals;
      into.threads.push_back(t);
    }
    into.picks.insert(into.picks.end(), c.picks.begin(), c.picks.end());
    into.classes.push_back({frame, into.threads.size(), into.picks.size(), c.together});
  }
  return frame;
}

void WayClassTable::InternAll(int frame, const WayThreads& ways, std::vector<LiveClass>& out) {
  for (std::size_t k = 0; k < ways.classes.size(); ++k) {
    out.push_back(Intern(frame, ways.classes[k].together, ways.ThreadsOf(k), ways.PicksOf(k)));
  }
}

void WayClassTable::AskStepWays(std::span<const LiveClass> live, std::size_t key,
                                std::vector<LiveClass>& out) {
  const int frame = Materialise(live, from_);
  to_.Clear();
  StepWays(*programs[static_cast<std::size_t>(frame)], from_, 0, from_.classes.size(), keys[key],
           false, nullptr, to_, scratch_);
  InternAll(frame, to_, out);
}

const WayClassTable::Move& WayClassTable::MoveOf(std::int32_t id, std::size_t key) {
  const std::size_t at = static_cast<std::size_t>(id) * keys.size() + key;
  if (moves_[at].known) return moves_[at];
  Move move;
  move.known = true;
  // A class none of whose threads takes the key dies, with no steps settled.
  const WayClass& c = classes[static_cast<std::size_t>(id)];
  const Program& program = *programs[static_cast<std::size_t>(c.frame)];
  if (!CanTake(program, c.threads, keys[key])) {
    move.begin = move.end = static_cast<std::uint32_t>(moved_.size());
    SetAlike(moves_, static_cast<std::size_t>(id) * keys.size(), Alike(id, key), key, move);
    return moves_[at];
  }
  const LiveClass alone{id, 0};
  const bool together = c.together;
  const std::size_t before = scratch_.steps;
  stepped_.clear();
  AskStepWays(std::span<const LiveClass>(&alone, 1), key, stepped_);
  move.steps = static_cast<std::uint32_t>(std::min(scratch_.steps - before, kMostStepsPerKey + 1));
  move.begin = static_cast<std::uint32_t>(moved_.size());
  for (LiveClass l : stepped_) {
    move.joined = move.joined || (!together && (*this)[l].together);
    moved_.push_back(l);
  }
  move.end = static_cast<std::uint32_t>(moved_.size());
  // The interned classes may have grown the table: it is written after.
  SetAlike(moves_, static_cast<std::size_t>(id) * keys.size(), Alike(id, key), key, move);
  return moves_[at];
}

// One rule's classes after a key: each class's own successors, those that
// go on alike merged into the first of them, each thread of the merged
// class the one with more literals (the first of equals). They are written
// to the start of `out`, which only grows.
WayClassTable::Stepped WayClassTable::StepRule(std::span<const LiveClass> live, std::size_t key,
                                               std::vector<LiveClass>& out) {
  const std::size_t keyCount = keys.size();
  // The classes' moves first (in order, as they are interned), so that the
  // successors are then copied into place in one pass; the keys alike are
  // gathered over every class, whoever steps them.
  Stepped stepped{~std::uint64_t{0}, 0};
  std::size_t steps = 0, successors = 0;
  bool ask = false;
  for (LiveClass l : live) {
    stepped.alike &= Alike(l.id, key);
    const std::size_t at = static_cast<std::size_t>(l.id) * keyCount + key;
    const Move& move = moves_[at].known ? moves_[at] : MoveOf(l.id, key);
    ask = ask || move.joined || (steps += move.steps) > kMostStepsPerKey;
    successors += move.end - move.begin;
  }
  if (ask) return AskStepWays(live, key, out, stepped);
  const Move* moves = moves_.data();
  if (out.size() < successors) out.resize(successors);
  LiveClass* to = out.data();
  const LiveClass* moved = moved_.data();
  if (successors < 2) {
    for (LiveClass l : live) {
      const Move& move = moves[static_cast<std::size_t>(l.id) * keyCount + key];
      if (move.begin != move.end) {
        *to++ = {moved[move.begin].id, moved[move.begin].literals + l.literals};
      }
    }
    stepped.count = successors;
    return stepped;
  }
  // Per shape: the class of this step that has it, marked by the step.
  if (++round_ == 0) {
    std::fill(shapeRound_.begin(), shapeRound_.end(), 0u);
    round_ = 1;
  }
  std::size_t kept = 0;
  for (LiveClass l : live) {
    // Merging interns a class, which may move the tables: they are read anew.
    const Move& move = moves_[static_cast<std::size_t>(l.id) * keyCount + key];
    const std::uint32_t end = move.end;
    for (std::uint32_t i = move.begin; i < end; ++i) {
      const LiveClass next{moved[i].id, moved[i].literals + l.literals};
      const auto shape = static_cast<std::size_t>(shapeOf_[static_cast<std::size_t>(next.id)]);
      if (shapeRound_[shape] != round_) {
        shapeRound_[shape] = round_;
        shapeAt_[shape] = kept;
        to[kept++] = next;
        continue;
      }
      const std::size_t into = shapeAt_[shape];
      if (to[into] == next) continue;
      Merge(to[into], next);
    }
  }
  if (kept > kMostClassesPerRule) return AskStepWays(live, key, out, stepped);
  stepped.count = kept;
  return stepped;
}

// The step of `live` that StepWays takes, written to the start of `out`.
WayClassTable::Stepped WayClassTable::AskStepWays(std::span<const LiveClass> live, std::size_t key,
                                                  std::vector<LiveClass>& out, Stepped stepped) {
  stepped_.clear();
  AskStepWays(live, key, stepped_);
  if (out.size() < stepped_.size()) out.resize(stepped_.size());
  std::copy(stepped_.begin(), stepped_.end(), out.begin());
  stepped.count = stepped_.size();
  return stepped;
}

// Both the same steps: per step the thread with more literals.
void WayClassTable::Merge(LiveClass& into, LiveClass other) {
  const WayClass& mine = (*this)[into];
  merged_.assign(mine.threads.begin(), mine.threads.end());
  for (Thread& t : merged_) t.literals += into.literals;
  for (const Thread& t : (*this)[other].threads) {
    const int literals = t.literals + other.literals;
    for (Thread& m : merged_) {
      if (m.pc != t.pc || literals <= m.literals) continue;
      m = t;
      m.literals = literals;
    }
  }
  // Interning may move the classes: the picks are copied first.
  const int frame = mine.frame;
  const bool together = mine.together;
  picks_.assign(mine.picks.begin(), mine.picks.end());
  into = Intern(frame, together, merged_, picks_);
}

LiveBlock WayClassTable::InternBlock(std::span<const LiveClass> live) {
  // Hashed by literals counted from the first class's, as alike as from
  // the least, so that one pass finds both.
  const std::int32_t front = live.front().literals;
  std::int32_t least = front;
  std::uint64_t hash = live.size();
  for (LiveClass c : live) {
    least = std::min(least, c.literals);
    hash = (hash ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.id)) << 32 ^
                    static_cast<std::uint32_t>(c.literals - front))) *
           0x9e3779b97f4a7c15ull;
    hash ^= hash >> 29;
  }
  const std::size_t mask = blockSlots_.size() - 1;
  std::size_t slot = hash & mask;
  for (; blockSlots_[slot] != 0; slot = (slot + 1) & mask) {
    const auto id = static_cast<std::int32_t>(blockSlots_[slot] - 1);
    const WayBlock& known = blocks[static_cast<std::size_t>(id)];
    if (blockHashes_[static_cast<std::size_t>(id)] != hash || known.count != live.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < live.size() && same; ++k) {
      const LiveClass c = blockClasses_[known.begin + k];
      same = c.id == live[k].id && c.literals == live[k].literals - least;
    }
    if (same) return {id, least};
  }
  const auto id = static_cast<std::int32_t>(blocks.size());
  Add(blockSlots_, slot, blockHashes_, hash);
  WayBlock& b = blocks.emplace_back();
  b.begin = static_cast<std::uint32_t>(blockClasses_.size());
  b.count = static_cast<std::uint32_t>(live.size());
  b.acceptBegin = static_cast<std::uint32_t>(blockAccepting_.size());
  for (std::size_t k = 0; k < live.size(); ++k) {
    const WayClass& c = (*this)[live[k]];
    const int literals = live[k].literals - least;
    blockClasses_.push_back({live[k].id, literals});
    b.allExact = b.allExact && c.state == RuleState::EM;
    b.hashTaken = b.hashTaken || (c.state == RuleState::PM && c.takesHash);
    b.mostLiterals = std::max(b.mostLiterals, c.mostLiterals + literals);
    if (c.accepting >= 0) blockAccepting_.push_back(static_cast<std::uint32_t>(k));
    if (c.state != RuleState::EM && c.state != RuleState::IM) continue;
    const int exact = c.state == RuleState::EM ? 1 : 0;
    const int accepted = c.acceptLiterals + literals;
    if (b.best < 0 || exact > b.bestExact || (exact == b.bestExact && accepted > b.bestLiterals)) {
      b.best = static_cast<int>(k);
      b.bestExact = exact;
      b.bestLiterals = accepted;
      b.bestTimer = c.acceptTimer;
    }
  }
  b.acceptCount = static_cast<std::uint32_t>(blockAccepting_.size()) - b.acceptBegin;
  blockMoves_.resize(blocks.size() * keys.size(), LiveBlock{-2, 0, 0});
  return {id, least};
}

LiveBlock WayClassTable::FirstMove(LiveBlock b, std::size_t key) {
  // Stepping interns classes only: the block's classes stay where they are.
  const WayBlock& block = (*this)[b];
  const std::span<const LiveClass> live(blockClasses_.data() + block.begin, block.count);
  const Stepped stepped = StepRule(live, key, blockNext_);
  const LiveBlock next =
      stepped.count == 0 ? LiveBlock{-1, 0, 0} : InternBlock({blockNext_.data(), stepped.count});
  // After interning, which may have grown the table.
  SetAlike(blockMoves_, static_cast<std::size_t>(b.id) * keys.size(), stepped.alike, key, next);
  return next;
}

}  // namespace routelark::dialplan
