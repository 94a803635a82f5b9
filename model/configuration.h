// SPDX-License-Identifier: Apache-2.0
// The one form state that the panels edit, the generator reads and the
// configuration file stores, and the snapshot that tells unsaved changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/catalogue.h"

namespace routelark {

// A flag is 1 when ticked and 0 when not; an edited file can hold any
// 64-bit value, which is kept as it is so that it round-trips.
using Flag = std::int64_t;

struct PortSettings {
  std::array<Flag, kPortFlagCount> flags{};
  std::array<std::string, kPortStringCount> strings;
  bool operator==(const PortSettings&) const = default;
};

struct TrunkSettings {
  std::array<Flag, kTrunkFlagCount> flags{};
  std::array<std::string, kTrunkStringCount> strings;
  bool operator==(const TrunkSettings&) const = default;
};

struct SingleStageDialing {
  Flag Enable = 0;
  std::string Trunk;
  std::string From;
  std::string To;
  bool operator==(const SingleStageDialing&) const = default;
};

// Everything but the device model: what the change check compares.
struct ConfigurationSnapshot {
  std::array<PortSettings, kPortCount> ports;
  std::array<TrunkSettings, kTrunkCount> trunks;
  SingleStageDialing singleStage;
  bool operator==(const ConfigurationSnapshot&) const = default;
};

struct Configuration {
  int DeviceModel = Model::OBi110;
  std::array<PortSettings, kPortCount> ports;
  std::array<TrunkSettings, kTrunkCount> trunks;
  SingleStageDialing singleStage;
  bool operator==(const Configuration&) const = default;

  Flag& portFlag(int port, int key) { return ports[port].flags[key]; }
  Flag portFlag(int port, int key) const { return ports[port].flags[key]; }
  std::string& portString(int port, int key) { return ports[port].strings[key]; }
  const std::string& portString(int port, int key) const { return ports[port].strings[key]; }
  Flag& trunkFlag(int trunk, int key) { return trunks[trunk].flags[key]; }
  Flag trunkFlag(int trunk, int key) const { return trunks[trunk].flags[key]; }
  std::string& trunkString(int trunk, int key) { return trunks[trunk].strings[key]; }
  const std::string& trunkString(int trunk, int key) const { return trunks[trunk].strings[key]; }
};

// The remembered selections of the two tabbed panels: the phone-port page
// (port index) and the trunk tab (a tab position, not a trunk index).
struct PageSelections {
  int SelectedPortPage = 0;
  int SelectedTrunkPage = 0;
};

ConfigurationSnapshot TakeSnapshot(const Configuration& config);
bool IsUnchanged(const Configuration& config, const ConfigurationSnapshot& snapshot);

}  // namespace routelark
