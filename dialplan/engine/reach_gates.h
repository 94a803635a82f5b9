// SPDX-License-Identifier: Apache-2.0
// Parts of the reach search (rule_reach.h) that a few rules decide alone.
// Behind a gate, keys that every way of those rules must begin with, no
// other rule is live and none of theirs was live anywhere else, so what
// the search finds below the gate is theirs alone: which of their ways
// win and lose, with the keys that show it. Such a part is searched once
// and given to every gate, in any map, of as many keys with the same
// state there and rules of the same ways, once the rules are found to
// match by themselves what they matched below the first gate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialplan/engine/rule_reach.h"
#include "dialplan/engine/way_classes.h"

namespace routelark::dialplan {

struct GatedPart {
  const WayClassTable* table = nullptr;
  std::string typed;                     // the keys to the gate
  std::int32_t wait = 0;                 // the timer that runs there
  std::vector<LiveBlock> blocks;         // the state there, its rules numbered 0, 1, ... in order
  std::vector<std::vector<int>> shapes;  // per rule of the part: its ways (Search::ShapeOf)
  // A way that was asked below the gate whether it matched keys by
  // itself: the way (numbered as in `ways`), the keys past the gate, and
  // the answer.
  struct OwnMatch {
    int way = 0;
    std::string keys;
    bool matched = false;
    bool barred = false;
  };
  std::vector<OwnMatch> ownMatches;
  std::vector<std::uint32_t> firstWay;   // per rule: where its ways start in `ways`; then the end
  std::vector<WayReach> ways;            // their fates; winners numbered as in `ways`
  std::vector<std::int32_t> seenBlocks;  // every block of every state below, sorted
  std::size_t states = 0;                // states followed below the gate, the gate's own too
  std::size_t work = 0;                  // keys pressed there
  bool shortened = false;                // some keys ran past kReachMostKeys
};

struct GatedParts {
  std::vector<GatedPart> parts;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
  std::size_t given = 0;  // parts given to a map instead of searched again

  static std::uint64_t HashOf(const WayClassTable* table, std::size_t keys, std::int32_t wait,
                              std::span<const LiveBlock> blocks);
  // The parts recorded at gates of `keys` keys with this state, for rules
  // of the shapes `shapes` (by the state's blocks).
  std::vector<const GatedPart*> Find(const WayClassTable* table, std::size_t keys,
                                     std::int32_t wait, std::span<const LiveBlock> blocks,
                                     std::span<const std::vector<int>* const> shapes) const;
  void Add(GatedPart&& part);
};

// Whether the programs match alike: the same steps once the steps that
// only sound a second dial tone are passed over.
bool SameBesidesTones(const Program& a, const Program& b);

}  // namespace routelark::dialplan
