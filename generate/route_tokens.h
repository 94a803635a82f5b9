// The tokens that name trunks, ports and services inside maps and routes,
// with the form's token and the name on the adapter's pages: one table for
// the generator (primary line names) and the dial-plan model (terminals,
// object names, what a call reaches).
#pragma once

#include <array>
#include <string_view>

#include "model/catalogue.h"

namespace routelark {

struct RouteTokenName {
  std::string_view token;      // inside maps and routes: "sp1", "li", "ph1"
  std::string_view formToken;  // as the form and its file store it: "SP1", "LINE"; "" for none
  std::string_view display;    // "SP1 Service", "PSTN Line"
  bool primaryLineName;        // `display` is the PrimaryLine value written for this trunk
};

inline constexpr std::array<RouteTokenName, 19> kRouteTokens = {{
    {"sp1", "SP1", "SP1 Service", true},
    {"sp2", "SP2", "SP2 Service", true},
    {"sp3", "SP3", "SP3 Service", true},
    {"sp4", "SP4", "SP4 Service", true},
    {"li", "LINE", "PSTN Line", true},
    {"bt1", "BT1", "OBiBlueTooth", true},
    {"bt2", "BT2", "OBiBlueTooth 2", true},
    {"vg3", "VG3", "Voice Gateway3", false},
    {"vg4", "VG4", "Voice Gateway4", false},
    {"vg5", "VG5", "Voice Gateway5", false},
    {"vg6", "VG6", "Voice Gateway6", false},
    {"vg7", "VG7", "Voice Gateway7", false},
    {"pp", "OBiTALK", "OBiTALK Service", false},
    {"ph", "", "PHONE Port", false},
    {"ph1", "", "PHONE Port 1", false},
    {"ph2", "", "PHONE Port 2", false},
    {"aa", "", "Auto Attendant", false},
    {"aa2", "", "Configuration Menu", false},
    {"pli", "", "Primary Line", false},
}};

// The entry of a token, or nullptr.
constexpr const RouteTokenName* FindRouteToken(std::string_view token) {
  for (const RouteTokenName& entry : kRouteTokens) {
    if (entry.token == token) return &entry;
  }
  return nullptr;
}

constexpr const RouteTokenName* FindFormToken(std::string_view formToken) {
  if (formToken.empty()) return nullptr;
  for (const RouteTokenName& entry : kRouteTokens) {
    if (entry.formToken == formToken) return &entry;
  }
  return nullptr;
}

constexpr bool EveryTrunkHasAToken() {
  for (std::string_view trunk : TrunkNames) {
    if (!FindFormToken(trunk)) return false;
  }
  return true;
}
static_assert(EveryTrunkHasAToken());
static_assert(FindRouteToken("li")->formToken == "LINE");
static_assert(FindFormToken("OBiTALK")->token == "pp");
static_assert(FindRouteToken("pli") == &kRouteTokens.back(), "pli, the port's own line, comes last");

}  // namespace routelark
