// SPDX-License-Identifier: Apache-2.0
// The objects of a run's outputs, in the one order that the XML writer and
// the text listing write them in and that the XML plan reader knows them
// by, with their XML names, listing paths and parameter names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

enum class OutputObject : std::uint8_t {
  Port,
  Profile,      // an SP trunk's service-provider profile
  ServiceLine,  // an SP trunk's service line
  Line,
  Bluetooth,
  Gateway,
  AutoAttendant,
  Obitalk,
  SpeedDials,
  UserMap,
};

struct OutputObjectRow {
  OutputObject object;
  std::string_view xmlName;                    // "#" stands for the object's number
  std::string_view listingPath;                // "#" likewise (a profile's letter for a profile)
  std::array<std::string_view, 3> parameters;  // in output order; "" past the last
};

// clang-format off
inline constexpr std::array<OutputObjectRow, 10> kOutputObjects = {{
    {OutputObject::Port, "VoiceService.1.X_FXS.#.",
     "Physical Interfaces -> PHONE Port# -> ", {"DigitMap", "OutboundCallRoute", "PrimaryLine"}},
    {OutputObject::Profile, "VoiceService.1.VoiceProfile.#.",
     "Service Providers -> ITSP Profile # -> General -> ", {"DigitMap"}},
    {OutputObject::ServiceLine, "VoiceService.1.VoiceProfile.1.Line.#.",
     "Voice Services -> SP# Service -> ", {"X_ServProvProfile", "X_InboundCallRoute"}},
    {OutputObject::Line, "VoiceService.1.X_FXO.1.",
     "Physical Interfaces -> LINE Port -> ", {"DigitMap", "InboundCallRoute"}},
    {OutputObject::Bluetooth, "VoiceService.1.X_BT.#.",
     "Voice Services -> OBiBlueTooth # -> ", {"DigitMap", "InboundCallRoute"}},
    {OutputObject::Gateway, "VoiceService.1.X_VoiceGateway.#.",
     "Voice Services -> Gateways and Trunk Groups -> Voice Gateway# -> ", {"DigitMap"}},
    {OutputObject::AutoAttendant, "VoiceService.1.X_AA.1.",
     "Voice Services -> Auto Attendant -> ", {"DigitMap", "OutboundCallRoute"}},
    {OutputObject::Obitalk, "VoiceService.1.X_P2P.1.",
     "Voice Services -> OBiTALK Service -> ", {"InboundCallRoute"}},
    {OutputObject::SpeedDials, "SpeedDial.", "User Settings -> Speed Dials -> ", {}},
    {OutputObject::UserMap, "UserDigitMap.#.",
     "User Settings -> User Defined Digit Maps -> User Defined Digit Map#", {"Label", "DigitMap"}},
}};
// clang-format on

constexpr const OutputObjectRow& RowOf(OutputObject object) {
  return kOutputObjects[static_cast<std::size_t>(object)];
}

constexpr bool OutputObjectTableHolds() {
  for (std::size_t i = 0; i < kOutputObjects.size(); ++i) {
    const OutputObjectRow& row = kOutputObjects[i];
    if (static_cast<std::size_t>(row.object) != i) return false;
    if (row.xmlName.empty() || row.listingPath.empty()) return false;
    if (row.xmlName.find('#') != row.xmlName.rfind('#')) return false;
    if (row.listingPath.find('#') != row.listingPath.rfind('#')) return false;
  }
  return static_cast<std::size_t>(OutputObject::UserMap) + 1 == kOutputObjects.size();
}
static_assert(OutputObjectTableHolds(),
              "one row per object, in the order of the enumeration, with at most one # per name");

// A name written in three pieces: the part before "#", the number, the part
// after it.
struct NameParts {
  std::string_view head;
  std::string_view number;
  std::string_view tail;
};

constexpr NameParts Numbered(std::string_view pattern, std::string_view number) {
  const std::size_t hash = pattern.find('#');
  if (hash == std::string_view::npos) return {pattern, {}, {}};
  return {pattern.substr(0, hash), number, pattern.substr(hash + 1)};
}

// A value under its parameter name.
struct NamedValue {
  std::string_view name;
  std::string_view value;
};
using NamedValues = std::span<const NamedValue>;

// One object of a run's outputs; the views refer into the workspace and the
// table.
struct OutputObjectEntry {
  const OutputObjectRow* row;
  std::string_view number;         // "#" in the XML name
  std::string_view listingNumber;  // "#" in the listing path
  std::array<NamedValue, 3> values;
  std::size_t valueCount;

  NameParts XmlName() const { return Numbered(row->xmlName, number); }
  NameParts ListingPath() const { return Numbered(row->listingPath, listingNumber); }
  NamedValues Values() const { return {values.data(), valueCount}; }
};

// Every object the run writes, in output order: the phone ports, each used
// trunk's objects, the auto attendant, then OBiTALK's inbound route and the
// speed dials when there are any, then the user-defined digit maps.
class OutputObjectList {
 public:
  OutputObjectList(const Configuration& config, const GenerationWorkspace& ws);
  const OutputObjectEntry* begin() const { return entries_.data(); }
  const OutputObjectEntry* end() const { return entries_.data() + count_; }

 private:
  void Add(OutputObject object, std::string_view number, std::string_view listingNumber,
           std::initializer_list<std::string_view> values);
  void AddTrunk(int trunk, const TrunkPlan& plan);

  // Ports, two objects per SP trunk, one per other trunk, four single ones
  // and three user maps at most.
  std::array<OutputObjectEntry, kPortCount + 2 * 4 + (kTrunkCount - 4) + 4 + 3> entries_{};
  std::size_t count_ = 0;
};

}  // namespace routelark
