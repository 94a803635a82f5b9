// Where the values of a used trunk go in the two outputs. SP1..SP4 are
// written as a service-provider profile plus a service line; every other
// trunk as one object, described here.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "generate/workspace.h"

namespace routelark {

// A value under its parameter name.
struct NamedValue {
  std::string_view name;
  std::string_view value;
};
using NamedValues = std::span<const NamedValue>;

// A name written in three pieces: its head, the trunk's number, its tail.
struct NameParts {
  std::string_view head;
  std::string_view number;
  std::string_view tail;
};

struct TrunkOutput {
  NameParts xmlObject;    // "VoiceService.1.X_BT.", "1", "."
  NameParts listingPath;  // "Voice Services -> OBiBlueTooth ", "1", " -> "
  std::array<NamedValue, 2> values;
  std::size_t valueCount;  // the digit map, then the inbound route unless a voice gateway

  NamedValues Values() const { return {values.data(), valueCount}; }
};

// For LINE, BT1, BT2 and the voice gateways; the values refer into `plan`.
TrunkOutput OtherTrunkOutput(int trunk, const TrunkPlan& plan);

}  // namespace routelark
