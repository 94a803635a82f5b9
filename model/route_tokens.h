// SPDX-License-Identifier: Apache-2.0
// The tokens that name trunks, ports and services inside maps and routes,
// with the form's token and the name on the adapter's pages: one table for
// the generator (primary line names) and the dial-plan model (terminals,
// object names, what a call reaches).
#pragma once

#include <array>
#include <cctype>
#include <cstddef>
#include <string>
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
    {"sp1", "SP1", "SP1 Service", true},         {"sp2", "SP2", "SP2 Service", true},
    {"sp3", "SP3", "SP3 Service", true},         {"sp4", "SP4", "SP4 Service", true},
    {"li", "LINE", "PSTN Line", true},           {"bt1", "BT1", "OBiBlueTooth", true},
    {"bt2", "BT2", "OBiBlueTooth 2", true},      {"vg3", "VG3", "Voice Gateway3", false},
    {"vg4", "VG4", "Voice Gateway4", false},     {"vg5", "VG5", "Voice Gateway5", false},
    {"vg6", "VG6", "Voice Gateway6", false},     {"vg7", "VG7", "Voice Gateway7", false},
    {"pp", "OBiTALK", "OBiTALK Service", false}, {"ph", "", "PHONE Port", false},
    {"ph1", "", "PHONE Port 1", false},          {"ph2", "", "PHONE Port 2", false},
    {"aa", "", "Auto Attendant", false},         {"aa2", "", "Configuration Menu", false},
    {"pli", "", "Primary Line", false},
}};

// The index of a token's entry, or kRouteTokens.size() when there is none.
constexpr std::size_t RouteTokenIndex(std::string_view token) {
  std::size_t i = 0;
  while (i < kRouteTokens.size() && kRouteTokens[i].token != token) ++i;
  return i;
}

constexpr std::size_t FormTokenIndex(std::string_view formToken) {
  std::size_t i = 0;
  if (formToken.empty()) return kRouteTokens.size();
  while (i < kRouteTokens.size() && kRouteTokens[i].formToken != formToken) ++i;
  return i;
}

// The entry of a token, or nullptr.
inline const RouteTokenName* FindRouteToken(std::string_view token) {
  const std::size_t i = RouteTokenIndex(token);
  return i < kRouteTokens.size() ? &kRouteTokens[i] : nullptr;
}

// What a terminal is called on the adapter's pages: "sp1" -> "SP1 Service",
// "li" -> "PSTN Line", "ph1" -> "PHONE Port 1"; unknown tokens unchanged.
inline std::string DisplayName(std::string_view token) {
  const RouteTokenName* entry = FindRouteToken(token);
  return std::string(entry ? entry->display : token);
}

inline const RouteTokenName* FindFormToken(std::string_view formToken) {
  const std::size_t i = FormTokenIndex(formToken);
  return i < kRouteTokens.size() ? &kRouteTokens[i] : nullptr;
}

constexpr bool EveryTrunkHasAToken() {
  for (std::string_view trunk : TrunkNames) {
    if (FormTokenIndex(trunk) == kRouteTokens.size()) return false;
  }
  return true;
}
static_assert(EveryTrunkHasAToken());

// The token of a trunk as a setting names it: "LINE" becomes "li", any other
// text is lowered ("SP1" -> "sp1"), "" stays "". This is the only way to a
// trunk's token: a setting read from a file may name a trunk that is not in
// the table, and the outputs write what it names, lowered, as they always
// have. The check below keeps the rule and the table's tokens in step.
inline std::string RouteToken(std::string_view text) {
  if (text == "LINE") return "li";
  std::string token(text);
  for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return token;
}

constexpr bool RouteTokenRuleGivesTheTableTokens() {
  for (std::string_view name : TrunkNames) {
    const std::string_view token = kRouteTokens[FormTokenIndex(name)].token;
    if (name == "LINE") {
      if (token != "li") return false;
      continue;
    }
    if (name.size() != token.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c =
          name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
      if (c != token[i]) return false;
    }
  }
  return true;
}
static_assert(RouteTokenRuleGivesTheTableTokens());
static_assert(kRouteTokens[RouteTokenIndex("li")].formToken == "LINE");
static_assert(kRouteTokens[FormTokenIndex("OBiTALK")].token == "pp");

}  // namespace routelark
