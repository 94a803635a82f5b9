// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/rule_reach.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "dialplan/engine/reach_gates.h"
#include "dialplan/engine/reach_ways.h"
#include "dialplan/engine/way_classes.h"

namespace routelark::dialplan {
namespace {

// The states of dialing already followed, each with the fewest keys it was
// reached in. A state is what decides the future of dialing: the classes
// of ways (in blocks, one per rule) with their literals counted from the
// least of all, and the timer that runs; numbers and tones do not change
// who wins.
struct SeenStates {
  struct Entry {
    std::uint32_t begin = 0, count = 0;
    std::int32_t wait = 0;
    std::uint32_t fewest = 0;
  };
  std::vector<LiveBlock> pool;  // literals counted from the first block's
  std::vector<Entry> entries;
  // Per slot: the upper half of the state's hash beside its entry + 1; 0 free.
  std::vector<std::uint64_t> slots = std::vector<std::uint64_t>(1024, 0);
  std::uint32_t last = 0;  // the entry of the state last to be followed
  // The entries before `watchBelow` that states met again, in order.
  std::uint32_t watchBelow = 0;
  std::vector<std::uint32_t> oldHits;

  bool Follow(std::span<const LiveBlock> live, std::int32_t wait, std::size_t keys) {
    std::vector<LiveBlock> relative;
    std::uint64_t blocks = 0;
    for (LiveBlock c : live) {
      relative.push_back({c.id, c.literals - live.front().literals, c.rule});
      blocks = Step(blocks, c, relative.back().literals);
    }
    return Follow(relative, wait, keys, blocks);
  }

  // The hash of a state's blocks and its timer.
  static std::uint64_t Hash(std::uint64_t blocks, std::int32_t wait) {
    return Mixed(blocks ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(wait)) << 40);
  }

  // The hash of a state's blocks so far, then with block `c` whose literals
  // are `literals` as counted from the first block's.
  static std::uint64_t Step(std::uint64_t hash, LiveBlock c, std::int32_t literals) {
    hash =
        (hash ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.id)) << 32 ^
                 static_cast<std::uint32_t>(literals) ^ static_cast<std::uint64_t>(c.rule) << 48)) *
        0x9e3779b97f4a7c15ull;
    return hash ^ hash >> 29;
  }

  // Whether the state is to be followed: it is new, or reached in fewer
  // keys than before, so that the bound on keys stays exact. Literals are
  // compared as counted from the first block's, which tells states apart
  // as counting them from the least does: `relative` has them so, and
  // `blocks` is their hash (Step).
  bool Follow(std::span<const LiveBlock> relative, std::int32_t wait, std::size_t keys,
              std::uint64_t blocks) {
    const std::uint64_t hash = Hash(blocks, wait);
    const std::uint64_t tag = hash & 0xffffffff00000000ull;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots[at];
      if (slot == 0) {
        entries.push_back({static_cast<std::uint32_t>(pool.size()),
                           static_cast<std::uint32_t>(relative.size()), wait,
                           static_cast<std::uint32_t>(keys)});
        pool.insert(pool.end(), relative.begin(), relative.end());
        slots[at] = tag | entries.size();
        last = static_cast<std::uint32_t>(entries.size() - 1);
        if (entries.size() * 2 > slots.size()) Grow();
        return true;
      }
      if ((slot & 0xffffffff00000000ull) != tag) continue;
      Entry& entry = entries[(slot & 0xffffffffull) - 1];
      if (entry.wait != wait || entry.count != relative.size() ||
          !std::equal(relative.begin(), relative.end(), pool.begin() + entry.begin,
                      [](LiveBlock a, LiveBlock b) {
                        return a.id == b.id && a.literals == b.literals && a.rule == b.rule;
                      })) {
        continue;
      }
      const auto index = static_cast<std::uint32_t>((slot & 0xffffffffull) - 1);
      if (index < watchBelow) oldHits.push_back(index);
      if (entry.fewest <= keys) return false;
      entry.fewest = static_cast<std::uint32_t>(keys);
      last = index;
      return true;
    }
  }

  // Twice the slots; each state goes where its hash's lower half puts it,
  // which the slots no longer hold: it is made again from the pool.
  void Grow() {
    std::vector<std::uint64_t> old(slots.size() * 2, 0);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (std::uint64_t slot : old) {
      if (slot == 0) continue;
      const Entry& entry = entries[(slot & 0xffffffffull) - 1];
      std::uint64_t blocks = 0;
      for (std::uint32_t i = entry.begin; i < entry.begin + entry.count; ++i) {
        blocks = Step(blocks, pool[i], pool[i].literals);
      }
      const std::uint64_t hash = Hash(blocks, entry.wait);
      std::size_t at = hash & mask;
      while (slots[at] != 0) at = (at + 1) & mask;
      slots[at] = slot;
    }
  }
};

constexpr std::uint32_t kNoGates = UINT32_MAX;

// The class that wins when dialing ends now (an exact match before an
// indefinite one, then the most literals, then the first): its block's
// place in the state and its own in the block, and its timer; -1 none.
struct Winner {
  int block = -1;
  int at = -1;
  int timer = -1;
};

// How dialing stands after some keys: its blocks of classes of ways (at
// `begin` in the search's list of blocks), the timer that runs and the
// keys; and per block, at `gates` in the search's list of marks, whether
// its rule took one key only at every state before (kNoGates: none did).
struct Node {
  std::uint32_t begin = 0, count = 0;
  std::int32_t wait = kLongTimerSeconds;
  std::uint32_t depth = 0;
  std::uint32_t gates = kNoGates;
  std::uint32_t entry = 0;  // its state among those seen
  Winner best{};            // who wins if dialing ends there
  std::array<char, kReachMostKeys + 1> typed{};
  std::string_view Typed() const { return {typed.data(), depth}; }
};

// The table of `shared` for the key classes `keys`, made when first asked.
WayClassTable& TableFor(ReachTables& shared, const std::vector<char>& keys) {
  for (const std::unique_ptr<WayClassTable>& table : shared.tables) {
    if (table->keys == keys) return *table;
  }
  return *shared.tables.emplace_back(std::make_unique<WayClassTable>(keys));
}

struct Search {
  const CompiledMap& map;
  std::size_t workBound;
  ReachTables& shared;
  ReachWays w = WaysToFollow(map);
  WayClassTable& table = TableFor(shared, w.keys);
  std::vector<int> frames = table.AddRules(map);  // per rule: its number in the table
  ReachAnalysis result{};
  std::size_t work = 0;
  bool aborted = false;  // the work bound was passed
  // Per rule, by entered rule + 1: the way of the places that lead there
  // (as an outcome names its way), and the way that enters it itself.
  std::vector<std::vector<int>> wayThrough{}, wayEntering{};
  ThreadScratch scratch{};
  // Fates changed so far; per rule, at which count it was last found
  // unsettled, and whether it is settled (RuleSettled).
  std::size_t fates = 1;
  std::vector<std::size_t> settledAt = std::vector<std::size_t>(map.rules.size(), 0);
  std::vector<bool> settled = std::vector<bool>(map.rules.size(), false);
  GatedParts& parts = *shared.gated;
  std::size_t shortenings = 0;  // times keys ran past kReachMostKeys
  // The searches below gates being recorded, innermost last: the stack's
  // size below the gate, the counts when it was reached, and the part.
  struct Recording {
    std::size_t below = 0, states = 0, work = 0, shortenings = 0, logged = 0;
    std::uint32_t entries = 0;  // states seen before the gate
    std::uint32_t gate = 0;     // the gate's own
    std::uint32_t watched = 0;  // SeenStates::watchBelow of the recordings around it
    std::size_t hits = 0;       // where its SeenStates::oldHits begin
    std::size_t questions = 0;  // where its `asked` begin
    std::vector<int> rules;     // the map's rules of the part
    GatedPart part;
  };
  std::vector<Recording> recordings{};
  // The blocks of the states followed while recording, each once since
  // a recording last began or ended (per block: then, as `logRound`).
  std::vector<std::int32_t> blockLog{};
  std::vector<std::uint32_t> logged{};
  std::uint32_t logRound = 0;
  // The states on the way to the node followed, of the nodes with marks.
  struct Before {
    std::size_t depth = 0, begin = 0, count = 0;
  };
  std::vector<Before> before{};
  std::vector<LiveBlock> beforeBlocks{};
  std::vector<const std::vector<int>*> partShapes{};
  std::vector<std::vector<int>> shapes{};  // per rule, once asked: ShapeOf
  // The ways asked whether they matched keys by themselves while
  // recording, with the keys and the answers.
  struct Asked {
    int way = 0;
    std::string typed;
    bool matched = false, barred = false;
  };
  std::vector<Asked> asked{};

  void Tables() {
    for (std::size_t rule = 0; rule < map.rules.size(); ++rule) {
      const Program& program = map.rules[rule];
      auto& through = wayThrough.emplace_back();
      auto& entering = wayEntering.emplace_back();
      // The first way whose referenced rules are those that lead to each
      // place (as WayOf finds it): the places' lists as SamePlaces tells
      // them apart, each made once, and the first way of each.
      using Chain = std::vector<std::pair<std::string_view, std::size_t>>;
      std::vector<Chain> chains;
      for (int place = -1; place < static_cast<int>(program.places.size()); ++place) {
        Chain& chain = chains.emplace_back();
        for (int at = place; at >= 0; at = program.places[static_cast<std::size_t>(at)].parent) {
          const RulePlace& entered = program.places[static_cast<std::size_t>(at)].place;
          chain.emplace_back(entered.label, entered.position);
        }
      }
      std::map<Chain, int> firstWay;
      for (int candidate : w.waysOf[rule]) {
        const auto at =
            static_cast<std::size_t>(w.ways[static_cast<std::size_t>(candidate)].place + 1);
        firstWay.try_emplace(chains[at], candidate);
      }
      for (int place = -1; place < static_cast<int>(program.places.size()); ++place) {
        const auto found = firstWay.find(chains[static_cast<std::size_t>(place + 1)]);
        through.push_back(found == firstWay.end() ? -1 : found->second);
        entering.push_back(w.WayOfPlace(static_cast<int>(rule), place));
      }
    }
  }

  const Thread& Accepting(LiveClass c) const {
    const WayClass& k = table[c];
    return k.threads[static_cast<std::size_t>(k.accepting)];
  }

  int WayEntering(int rule, const Thread& t) const {
    return wayEntering[static_cast<std::size_t>(rule)][static_cast<std::size_t>(t.place + 1)];
  }

  Winner Best(std::span<const LiveBlock> live) { return Look(live).best; }

  // What the blocks after a key tell at once, read in one pass: whether
  // all their classes match exactly, the winner, and their hash as a
  // state (SeenStates::Step); the blocks as the state, their literals
  // counted from the first block's, are left in `relative`.
  struct Outlook {
    bool allExact = true;
    Winner best;
    std::uint64_t blocks = 0;
  };
  std::vector<LiveBlock> relative = std::vector<LiveBlock>(map.rules.size());
  Outlook Look(std::span<const LiveBlock> live) {
    Outlook outlook;
    Winner& best = outlook.best;
    int bestExact = 0, bestLiterals = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
      const WayBlock& block = table[live[i]];
      outlook.allExact = outlook.allExact && block.allExact;
      relative[i] = {live[i].id, live[i].literals - live.front().literals, live[i].rule};
      outlook.blocks = SeenStates::Step(outlook.blocks, relative[i], relative[i].literals);
      const int literals = block.bestLiterals + live[i].literals;
      if (block.best >= 0 && (best.at < 0 || block.bestExact > bestExact ||
                              (block.bestExact == bestExact && literals > bestLiterals))) {
        best = {static_cast<int>(i), block.best, block.bestTimer};
        bestExact = block.bestExact;
        bestLiterals = literals;
      }
    }
    return outlook;
  }

  // Dialing ended after `typed` with the blocks `live` (those before the
  // key when a timer or "#" ended it): the winner is selected, the other
  // ways that matched there lost to it. Only the classes at an Accept
  // step can have matched.
  void Ended(std::span<const LiveBlock> live, Winner best, std::string_view typed, bool byTimer,
             int timerSeconds) {
    if (best.at < 0) return;
    const LiveBlock wonIn = live[static_cast<std::size_t>(best.block)];
    const LiveClass won = table.ClassesIn(wonIn)[static_cast<std::size_t>(best.at)];
    const Thread& thread = Accepting(won);
    const int rule = wonIn.rule;
    const bool dialed = !thread.barred;
    const int winner =
        wayThrough[static_cast<std::size_t>(rule)][static_cast<std::size_t>(thread.place + 1)];
    if (winner < 0) return;
    // A way that won has had every referenced rule it stands in win too
    // (so they have, once it has).
    if (!w.ways[static_cast<std::size_t>(winner)].selected) {
      ++fates;
      w.Selected(map, rule, winner);
    }
    for (LiveBlock b : live) {
      const std::span<const LiveClass> classes = table.ClassesIn(b);
      for (std::uint32_t k : table.AcceptingIn(b)) {
        const int way = WayEntering(b.rule, Accepting(classes[k]));
        if (way < 0 || way == winner) continue;
        WayReach& fate = w.ways[static_cast<std::size_t>(way)];
        const bool unbarred = dialed && !fate.unbarred.found;
        // Only a way that can pass a barring rule has more to learn here.
        if (fate.lost.found && (!unbarred || !w.barring[static_cast<std::size_t>(way)])) continue;
        // Ways that share their threads tell their own only roughly: the
        // way must match the keys by itself.
        const std::optional<Thread> own = w.MatchAlone(map, way, typed, scratch);
        if (!recordings.empty()) {
          asked.push_back({way, std::string(typed), own.has_value(), own && own->barred});
        }
        if (!own) continue;
        if (!fate.lost.found) fate.lost = {true, std::string(typed), winner};
        if (unbarred && own->barred) {
          fate.unbarred = {true, std::string(typed), winner};
          ++fates;
        }
      }
    }
    // A number of literal characters only that the winning way matched
    // exactly, with no timer of its own, waited for the timer.
    WayReach& fate = w.ways[static_cast<std::size_t>(winner)];
    if (!byTimer || fate.waited.found) return;
    for (LiveBlock b : live) {
      if (b.rule != rule) continue;
      const std::span<const LiveClass> classes = table.ClassesIn(b);
      for (std::uint32_t k : table.AcceptingIn(b)) {
        const WayClass& c = table[classes[k]];
        if (c.together) continue;
        const Thread& accepting = Accepting(classes[k]);
        if (WayEntering(rule, accepting) != winner || accepting.timer >= 0 ||
            static_cast<std::size_t>(accepting.literals + classes[k].literals + b.literals) !=
                typed.size() ||
            c.takesMore) {
          continue;
        }
        fate.waited = {true, std::string(typed), winner};
        fate.waitSeconds = timerSeconds;
        return;
      }
    }
  }

  // Whether every way of `rule` has won, and let a call through where it
  // can pass a barring rule. Asked at every node: the answer is kept until
  // a fate changes (once settled, a rule stays so).
  bool RuleSettled(std::size_t rule) {
    if (settled[rule] || settledAt[rule] == fates) return settled[rule];
    settledAt[rule] = fates;
    for (int way : w.waysOf[rule]) {
      const WayReach& fate = w.ways[static_cast<std::size_t>(way)];
      if (!fate.selected || (w.barring[static_cast<std::size_t>(way)] && !fate.unbarred.found)) {
        return false;
      }
    }
    settled[rule] = true;
    return true;
  }

  // Nothing more can be learned below `live`, reached in `depth` keys:
  // every way still live has won already, a barring one has let a call
  // through already, and no way has matched every key so far literally, as
  // a number that waits must (literals never catch up once a key is not
  // one).
  bool Settled(std::span<const LiveBlock> live, std::size_t depth) {
    for (LiveBlock b : live) {
      if (!RuleSettled(static_cast<std::size_t>(b.rule))) return false;
    }
    for (LiveBlock b : live) {
      if (static_cast<std::size_t>(table[b].mostLiterals + b.literals) >= depth) return false;
    }
    return true;
  }

  // Whether no way of the rules of `live` has a fate yet.
  bool Fresh(std::span<const LiveBlock> live) const {
    for (LiveBlock b : live) {
      for (int way : w.waysOf[static_cast<std::size_t>(b.rule)]) {
        const WayReach& fate = w.ways[static_cast<std::size_t>(way)];
        if (fate.selected || fate.lost.found || fate.unbarred.found || fate.waited.found) {
          return false;
        }
      }
    }
    return true;
  }

  // What the search below a gate reads of a rule besides its classes:
  // its ways with their entered rules and whether they bar, which way each
  // place's wins and losses go to, and how the places stand in each other.
  const std::vector<int>& ShapeOf(int rule) {
    if (shapes.empty()) shapes.resize(map.rules.size());
    std::vector<int>& shape = shapes[static_cast<std::size_t>(rule)];
    if (!shape.empty()) return shape;
    const std::vector<int>& ways = w.waysOf[static_cast<std::size_t>(rule)];
    const int first = ways.empty() ? 0 : ways.front();
    shape.push_back(static_cast<int>(ways.size()));
    for (int way : ways) {
      shape.push_back(way - first);
      shape.push_back(w.ways[static_cast<std::size_t>(way)].place);
      shape.push_back(w.barring[static_cast<std::size_t>(way)] ? 1 : 0);
    }
    for (const std::vector<int>* table : {&wayThrough[static_cast<std::size_t>(rule)],
                                          &wayEntering[static_cast<std::size_t>(rule)]}) {
      shape.push_back(static_cast<int>(table->size()));
      for (int way : *table) shape.push_back(way < 0 ? -1 : way - first);
    }
    for (const Place& place : map.rules[static_cast<std::size_t>(rule)].places) {
      shape.push_back(place.parent);
    }
    return shape;
  }

  // Gives the search below the gate at `live`, reached by `typed`, the
  // part recorded at a gate like it, unless a state before it could be
  // one below, or a way matches by itself otherwise than there (then it is
  // searched). False also when the work bound is passed there.
  bool Give(const GatedPart& part, std::span<const LiveBlock> live, std::string_view typed) {
    auto global = [&](int local) {
      if (local < 0) return -1;
      const auto at =
          static_cast<std::size_t>(std::upper_bound(part.firstWay.begin(), part.firstWay.end(),
                                                    static_cast<std::uint32_t>(local)) -
                                   part.firstWay.begin() - 1);
      return w.waysOf[static_cast<std::size_t>(live[at].rule)]
                     [static_cast<std::size_t>(local) - part.firstWay[at]];
    };
    auto moved = [&](const ReachExample& example) {
      ReachExample to = example;
      to.winner = global(example.winner);
      if (to.found) to.keys = std::string(typed) + example.keys.substr(part.typed.size());
      return to;
    };
    for (const Before& at : before) {
      const bool below = std::all_of(
          beforeBlocks.begin() + static_cast<std::ptrdiff_t>(at.begin),
          beforeBlocks.begin() + static_cast<std::ptrdiff_t>(at.begin + at.count),
          [&](LiveBlock b) {
            return std::binary_search(part.seenBlocks.begin(), part.seenBlocks.end(), b.id);
          });
      if (below) return false;
    }
    std::string keys;
    for (const GatedPart::OwnMatch& own : part.ownMatches) {
      keys.assign(typed);
      keys += own.keys;
      const std::optional<Thread> match = w.MatchAlone(map, global(own.way), keys, scratch);
      if (match.has_value() != own.matched || (match && match->barred != own.barred)) return false;
    }
    // A gate being recorded around this one has the part's states and
    // questions among its own.
    if (!recordings.empty()) {
      blockLog.insert(blockLog.end(), part.seenBlocks.begin(), part.seenBlocks.end());
      for (const GatedPart::OwnMatch& own : part.ownMatches) {
        asked.push_back({global(own.way), std::string(typed) + own.keys, own.matched, own.barred});
      }
    }
    if (work + part.work > workBound) {
      result = ReachAnalysis{};
      aborted = true;
      return true;
    }
    work += part.work;
    result.states += part.states;
    if (part.shortened) {
      result.everyLength = false;
      ++shortenings;
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
      const std::vector<int>& ways = w.waysOf[static_cast<std::size_t>(live[i].rule)];
      for (std::size_t k = 0; k < ways.size(); ++k) {
        const WayReach& given = part.ways[part.firstWay[i] + k];
        WayReach& fate = w.ways[static_cast<std::size_t>(ways[k])];
        fate.selected = given.selected;
        fate.lost = moved(given.lost);
        fate.unbarred = moved(given.unbarred);
        fate.waited = moved(given.waited);
        fate.waitSeconds = given.waitSeconds;
      }
    }
    ++fates;
    ++parts.given;
    return true;
  }

  void Record(const Node& node, std::span<const LiveBlock> live, std::size_t below,
              SeenStates& seen) {
    ++logRound;
    Recording& r = recordings.emplace_back();
    r.below = below;
    r.states = result.states;
    r.work = work;
    r.shortenings = shortenings;
    r.logged = blockLog.size();
    r.entries = static_cast<std::uint32_t>(seen.entries.size());
    r.gate = node.entry;
    r.watched = seen.watchBelow;
    r.hits = seen.oldHits.size();
    r.questions = asked.size();
    seen.watchBelow = r.entries;
    r.part.table = &table;
    r.part.typed = std::string(node.Typed());
    r.part.wait = node.wait;
    for (std::size_t i = 0; i < live.size(); ++i) {
      r.rules.push_back(live[i].rule);
      r.part.blocks.push_back({live[i].id, live[i].literals, static_cast<std::int32_t>(i)});
    }
    for (const std::vector<int>* shape : partShapes) r.part.shapes.push_back(*shape);
  }

  // The search below the innermost gate being recorded is done: its part
  // is kept, unless it met a state seen before the gate other than the
  // gate's own (a map searching there meets those the same).
  void Finish(SeenStates& seen) {
    ++logRound;
    Recording r = std::move(recordings.back());
    recordings.pop_back();
    bool whole =
        std::all_of(seen.oldHits.begin() + static_cast<std::ptrdiff_t>(r.hits), seen.oldHits.end(),
                    [&](std::uint32_t hit) { return hit >= r.entries || hit == r.gate; });
    seen.watchBelow = r.watched;
    if (recordings.empty()) seen.oldHits.clear();
    for (std::size_t q = r.questions; q < asked.size(); ++q) {
      if (!asked[q].typed.starts_with(r.part.typed)) whole = false;
      r.part.ownMatches.push_back({asked[q].way, asked[q].typed.substr(r.part.typed.size()),
                                   asked[q].matched, asked[q].barred});
    }
    if (recordings.empty()) asked.clear();
    GatedPart& part = r.part;
    part.states = result.states - r.states;
    part.work = work - r.work;
    part.shortened = shortenings != r.shortenings;
    part.seenBlocks.assign(blockLog.begin() + static_cast<std::ptrdiff_t>(r.logged),
                           blockLog.end());
    if (recordings.empty()) blockLog.clear();
    std::sort(part.seenBlocks.begin(), part.seenBlocks.end());
    part.seenBlocks.erase(std::unique(part.seenBlocks.begin(), part.seenBlocks.end()),
                          part.seenBlocks.end());
    auto local = [&](int way) {
      if (way < 0) return -1;
      const int rule = w.ways[static_cast<std::size_t>(way)].rule;
      for (std::size_t i = 0; i < r.rules.size(); ++i) {
        if (r.rules[i] != rule) continue;
        const std::vector<int>& ways = w.waysOf[static_cast<std::size_t>(rule)];
        const auto at = std::find(ways.begin(), ways.end(), way) - ways.begin();
        return static_cast<int>(part.firstWay[i]) + static_cast<int>(at);
      }
      whole = false;  // a winner outside the part: never so behind a gate
      return -1;
    };
    for (int rule : r.rules) {
      part.firstWay.push_back(static_cast<std::uint32_t>(part.ways.size()));
      for (int way : w.waysOf[static_cast<std::size_t>(rule)]) {
        part.ways.push_back(w.ways[static_cast<std::size_t>(way)]);
      }
    }
    part.firstWay.push_back(static_cast<std::uint32_t>(part.ways.size()));
    for (WayReach& fate : part.ways) {
      fate.lost.winner = local(fate.lost.winner);
      fate.unbarred.winner = local(fate.unbarred.winner);
      fate.waited.winner = local(fate.waited.winner);
    }
    for (GatedPart::OwnMatch& own : part.ownMatches) own.way = local(own.way);
    if (whole) parts.Add(std::move(part));
  }

  void Run() {
    result.everyLength = true;
    Tables();
    std::vector<LiveClass> startClasses;
    std::vector<LiveBlock> blocks;  // of the nodes on the stack, the topmost last
    const WayThreads& start = map.start[0];
    for (std::size_t k = 0; k < start.classes.size();) {
      const int rule = start.classes[k].rule;
      startClasses.clear();
      for (; k < start.classes.size() && start.classes[k].rule == rule; ++k) {
        startClasses.push_back(table.Intern(frames[static_cast<std::size_t>(rule)],
                                            start.classes[k].together, start.ThreadsOf(k),
                                            start.PicksOf(k)));
      }
      LiveBlock block = table.InternBlock(startClasses);
      block.rule = rule;
      blocks.push_back(block);
    }
    SeenStates seen;
    std::vector<Node> stack{{0, static_cast<std::uint32_t>(blocks.size())}};
    // Per block of the nodes on the stack: its rule took one key only at
    // every state before. Where all of a state's rules did, it is a gate.
    std::vector<std::uint8_t> marks(blocks.size(), 1), liveMarks, oneKey;
    std::vector<std::uint32_t> survived;
    stack[0].gates = 0;
    seen.Follow(blocks, kLongTimerSeconds, 0);
    std::vector<LiveBlock> live, found;
    // The blocks after a key: at most one per rule.
    std::vector<LiveBlock> after(map.rules.size());
    std::vector<Node> successors;
    while (true) {
      while (!recordings.empty() && stack.size() <= recordings.back().below) Finish(seen);
      if (stack.empty()) break;
      const Node node = stack.back();
      stack.pop_back();
      live.assign(blocks.begin() + node.begin, blocks.begin() + node.begin + node.count);
      blocks.resize(node.begin);
      const std::size_t depth = node.depth;
      liveMarks.clear();
      if (node.gates != kNoGates) {
        liveMarks.assign(marks.begin() + node.gates, marks.begin() + node.gates + node.count);
        marks.resize(node.gates);
        while (!before.empty() && before.back().depth >= depth) {
          beforeBlocks.resize(before.back().begin);
          before.pop_back();
        }
        if (depth > 0 && !live.empty() &&
            std::all_of(liveMarks.begin(), liveMarks.end(), [](std::uint8_t m) { return m; }) &&
            Fresh(live)) {
          partShapes.clear();
          for (LiveBlock b : live) partShapes.push_back(&ShapeOf(b.rule));
          bool given = false;
          for (const GatedPart* part : parts.Find(&table, depth, node.wait, live, partShapes)) {
            if ((given = Give(*part, live, node.Typed()))) break;
          }
          if (given) {
            if (aborted) return;
            continue;
          }
          Record(node, live, stack.size(), seen);
        }
        before.push_back({depth, beforeBlocks.size(), live.size()});
        beforeBlocks.insert(beforeBlocks.end(), live.begin(), live.end());
      }
      if (!recordings.empty()) {
        for (LiveBlock b : live) {
          if (static_cast<std::size_t>(b.id) >= logged.size())
            logged.resize(static_cast<std::size_t>(b.id) + 1024, 0);
          if (logged[static_cast<std::size_t>(b.id)] == logRound) continue;
          logged[static_cast<std::size_t>(b.id)] = logRound;
          blockLog.push_back(b.id);
        }
      }
      ++result.states;
      if (depth > 0 && Settled(live, depth)) continue;
      if (depth > 0) Ended(live, node.best, node.Typed(), true, node.wait);
      successors.clear();
      found.clear();
      if (!liveMarks.empty()) survived.assign(live.size(), 0);
      Node to = node;  // the keys after each key, and the node they lead to
      const std::string_view typed(to.typed.data(), depth + 1);
      for (std::size_t key = 0; key < w.keys.size(); ++key) {
        if (++work > workBound) {
          result = ReachAnalysis{};
          return;
        }
        to.typed[depth] = w.keys[key];
        // "#" ends dialing at once, as the timer running out would, unless
        // a partly matched way takes it as its next key.
        if (w.keys[key] == '#' && std::none_of(live.begin(), live.end(),
                                               [&](LiveBlock b) { return table[b].hashTaken; })) {
          Ended(live, depth > 0 ? node.best : Best(live), typed, false, 0);
          continue;
        }
        const std::span<const LiveBlock> next(after.data(),
                                              table.StepBlocks(live, key, after.data()));
        if (!liveMarks.empty()) {
          for (std::size_t i = 0, j = 0; i < live.size() && j < next.size(); ++i) {
            if (live[i].rule == next[j].rule) ++survived[i], ++j;
          }
        }
        if (next.empty()) continue;  // dialing failed
        // An exact match and nothing that could take more keys: dialing
        // ends with the best exact match; S0 ends it at once.
        const Outlook outlook = Look(next);
        const Winner best = outlook.best;
        if (outlook.allExact || (best.at >= 0 && best.timer == 0)) {
          Ended(next, best, typed, false, 0);
          continue;
        }
        const std::int32_t wait = best.at < 0      ? kLongTimerSeconds
                                  : best.timer > 0 ? best.timer
                                                   : kShortTimerSeconds;
        if (depth + 1 > kReachMostKeys) {
          result.everyLength = false;
          ++shortenings;
          continue;
        }
        if (!seen.Follow({relative.data(), next.size()}, wait, depth + 1, outlook.blocks)) continue;
        to.entry = seen.last;
        to.best = best;
        to.wait = wait;
        to.depth = static_cast<std::uint32_t>(depth + 1);
        to.begin = static_cast<std::uint32_t>(found.size());
        to.count = static_cast<std::uint32_t>(next.size());
        found.insert(found.end(), next.begin(), next.end());
        successors.push_back(to);
      }
      // A block took one key only here when it took no more than one and
      // matched nothing yet.
      oneKey.clear();
      for (std::size_t i = 0; i < liveMarks.size(); ++i) {
        oneKey.push_back(liveMarks[i] && survived[i] <= 1 && table.AcceptingIn(live[i]).empty() &&
                         table[live[i]].best < 0);
      }
      // The first key class is followed first: it goes on the stack last.
      for (auto it = successors.rbegin(); it != successors.rend(); ++it) {
        Node pushed = *it;
        pushed.begin = static_cast<std::uint32_t>(blocks.size());
        blocks.insert(blocks.end(), found.begin() + it->begin,
                      found.begin() + it->begin + it->count);
        pushed.gates = kNoGates;
        if (std::find(oneKey.begin(), oneKey.end(), 1) != oneKey.end()) {
          pushed.gates = static_cast<std::uint32_t>(marks.size());
          bool any = false;
          for (std::size_t i = 0, j = pushed.begin; j < blocks.size(); ++j) {
            while (live[i].rule != blocks[j].rule) ++i;
            marks.push_back(oneKey[i]);
            any = any || oneKey[i];
          }
          if (!any) {
            marks.resize(pushed.gates);
            pushed.gates = kNoGates;
          }
        }
        stack.push_back(pushed);
      }
    }
    result.ways = std::move(w.ways);
    result.analysed = true;
  }
};

}  // namespace

ReachTables::ReachTables() : gated(std::make_unique<GatedParts>()) {}
ReachTables::~ReachTables() = default;

ReachAnalysis AnalyseReach(const CompiledMap& map, std::size_t workBound) {
  ReachTables shared;
  return AnalyseReach(map, shared, workBound);
}

ReachAnalysis AnalyseReach(const CompiledMap& map, ReachTables& shared, std::size_t workBound) {
  Search search{map, workBound, shared};
  search.Run();
  return std::move(search.result);
}

bool ReachAlike(const CompiledMap& a, const CompiledMap& b) {
  if (a.error || b.error || a.rules.size() != b.rules.size()) return false;
  for (std::size_t rule = 0; rule < a.rules.size(); ++rule) {
    if (!SameBesidesTones(a.rules[rule], b.rules[rule])) return false;
  }
  return true;
}

int WayOfOutcome(const CompiledMap& map, const ReachAnalysis& reach, const DialOutcome& outcome) {
  if (outcome.rule < 0 || outcome.end == DialEnd::Failed) return -1;
  const Program& program = map.rules[static_cast<std::size_t>(outcome.rule)];
  for (std::size_t w = 0; w < reach.ways.size(); ++w) {
    if (reach.ways[w].rule != outcome.rule) continue;
    if (SamePlaces(PlacesTo(program, reach.ways[w].place), outcome.through)) {
      return static_cast<int>(w);
    }
  }
  return -1;
}

std::optional<std::string> ShortestMatch(const Program& program, int place) {
  return ShortestMatch(OnlyWay(program, place));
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
      Threads from = threads;
      StepThreadsFrom(program, from, key, Preference::WrittenOrder, false, nullptr, next, scratch);
      if (next.empty() || !seen.emplace(pcs(next), true).second) continue;
      queue.emplace_back(typed + key, std::move(next));
    }
  }
  return std::nullopt;
}

}  // namespace routelark::dialplan
