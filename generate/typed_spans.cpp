// SPDX-License-Identifier: Apache-2.0
#include "generate/typed_spans.h"

#include <array>
#include <string_view>

#include "model/configuration.h"

namespace routelark {

namespace {

// The settings' names as the form labels them.
constexpr std::array<std::string_view, kTrunkStringCount> kTrunkStringNames = {
    "User Rules", "7-Digit Dialing Add Area Code", "Trusted Callers", "Fork Calls To"};

// SettingRef::key indexes this table directly, so its order must match the PortString indices. A
// missing name would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, kPortStringCount> kPortStringNames = {
    "Primary Line",
    "Second Dial Tone",
    "911 Trunk",
    "911 Redirect To",
    "411 Trunk",
    "411 Redirect To",
    "Redirect International Calls To",
    "Redirect 11-Digit Calls To",
    "Redirect 10-Digit Calls To",
    "Redirect 7-Digit Calls To",
    "Redirect Toll Free Calls To",
    "Redirect iNum Calls To",
    "Redirect SIP URI Calls To",
};

}  // namespace

// The owner and key are read only for trunk and port strings; the single stage settings exist once
// and have fixed names.
std::string SettingName(SettingRef setting) {
  switch (setting.kind) {
    case SettingKind::TrunkString:
      return std::string(TrunkNames[setting.owner]) + " " +
             std::string(kTrunkStringNames[setting.key]);
    case SettingKind::PortString:
      return std::string(PortNames[setting.owner]) + " " +
             std::string(kPortStringNames[setting.key]);
    case SettingKind::SingleStageFrom:
      return "Single Stage Dialing From";
    case SettingKind::SingleStageTo:
      return "Single Stage Dialing To";
    case SettingKind::SingleStageTrunk:
      return "Single Stage Dialing Trunk";
  }
  // Each enumerator returns above, so this is reached only by a kind outside the enumeration.
  return {};
}

// Returns a reference instead of a copy, so the configuration must outlive its use.
const std::string& SettingValue(const Configuration& config, SettingRef setting) {
  switch (setting.kind) {
    case SettingKind::TrunkString:
      return config.trunkString(setting.owner, setting.key);
    case SettingKind::PortString:
      return config.portString(setting.owner, setting.key);
    case SettingKind::SingleStageFrom:
      return config.singleStage.From;
    case SettingKind::SingleStageTo:
      return config.singleStage.To;
    case SettingKind::SingleStageTrunk:
      // Leaves the switch for the shared return below. That way even a kind outside the
      // enumeration yields a reference to a real string, where an empty temporary would dangle.
      break;
  }
  return config.singleStage.Trunk;
}

}  // namespace routelark
