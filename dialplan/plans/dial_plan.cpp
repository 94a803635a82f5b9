// SPDX-License-Identifier: Apache-2.0
#include "dialplan/plans/dial_plan.h"

#include <algorithm>
#include <cctype>

#include "generate/user_digit_maps.h"
#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

// The token of a trunk label as the form shows it ("li" -> "LINE").
std::string TrunkToken(std::string_view label) {
  // A known token with an empty form name is upper-cased like an unknown one: "vg3" without a form
  // name gives "VG3".
  const RouteTokenName* entry = FindRouteToken(label);
  if (entry && !entry->formToken.empty()) return std::string(entry->formToken);
  std::string token(label);
  // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast.
  for (char& c : token) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return token;
}

bool IsUserMap(std::string_view label) {
  return std::any_of(kUserDigitMaps.begin(), kUserDigitMaps.end(),
                     [label](const UserDigitMap& map) { return map.label == label; });
}

}  // namespace

std::string PlanError::Text() const {
  const std::string text = object + ": " + Shortened(error.reason);
  return error.wholeText ? text : text + " at " + std::to_string(error.position);
}

std::string MapObjectName(std::string_view label) {
  if (IsUserMap(label)) return "User Digit Map " + std::string(label);
  return TrunkToken(label) + " Digit Map";
}

std::string RuleHolderName(const std::vector<TypedText>& typedTexts, std::string_view label,
                           std::size_t position, std::size_t end) {
  for (const TypedText& typed : typedTexts) {
    // The rule must lie wholly inside the typed stretch: with from 10 and length 5, a rule at [12,
    // 15) is the setting's, while one at [12, 16) goes by the map's name. The first stretch that
    // fits wins.
    if (position >= typed.from && end <= typed.from + typed.length && typed.label == label) {
      return typed.setting;
    }
  }
  return MapObjectName(label);
}

std::string DialerMapName(const Dialer& dialer) { return dialer.name + " Digit Map"; }
std::string DialerRouteName(const Dialer& dialer) { return dialer.name + " Outbound Call Route"; }
std::string InboundRouteName(std::string_view trunk) {
  return TrunkToken(trunk) + " Inbound Call Route";
}

std::optional<MapSource> ResolveLabel(const DialPlan& plan, std::string_view label,
                                      const Dialer* dialer) {
  std::string_view wanted = label;
  if (label == "pli") {
    // "pli" is never looked up under its own name: it stands for the dialer's primary line token,
    // which then resolves like any other label.
    if (!dialer || dialer->primaryLine.empty()) return std::nullopt;
    wanted = dialer->primaryLine;
  }
  // The plan's own maps come first, so they hide a fixed map of the same label.
  if (auto it = plan.digitMaps.find(wanted); it != plan.digitMaps.end()) {
    return MapSource{it->first, it->second, 0};
  }
  for (const FixedMap& fixed : kFixedMaps) {
    if (fixed.label == wanted) return MapSource{fixed.label, fixed.text, fixed.choice};
  }
  return std::nullopt;
}

LabelSet DefinedLabels(const DialPlan& plan, const Dialer* dialer) {
  LabelSet labels;
  for (const auto& [label, text] : plan.digitMaps) labels.insert(label);
  for (const FixedMap& fixed : kFixedMaps) labels.insert(std::string(fixed.label));
  // A primary line whose token has no map leaves "pli" undefined, even though the dialer names a
  // line.
  if (ResolveLabel(plan, "pli", dialer)) labels.insert("pli");
  return labels;
}

// withPrimaryLine copies trunk, so trunk must stay declared before it in the struct.
PlanLabels::PlanLabels(const DialPlan& plan)
    : trunk(DefinedLabels(plan, nullptr)), withPrimaryLine(trunk) {
  withPrimaryLine.insert("pli");
}

// Pass the plan the sets were made from, its labels unchanged. The result refers into this object
// and lives no longer than it.
const LabelSet& PlanLabels::Of(const DialPlan& plan, const Dialer* dialer) const {
  return ResolveLabel(plan, "pli", dialer) ? withPrimaryLine : trunk;
}

LabelResolver ResolverFor(const DialPlan& plan, const Dialer* dialer) {
  // The plan is held by reference and the dialer by pointer, so both must outlive the resolver.
  // Below the top level the dialer is dropped, and "pli" there gives nullopt.
  return [&plan, dialer](std::string_view label, bool top) {
    return ResolveLabel(plan, label, top ? dialer : nullptr);
  };
}

// The pointer leads into plan.dialers, so adding dialers can leave it dangling.
const Dialer* FindDialer(const DialPlan& plan, std::string_view name) {
  for (const Dialer& dialer : plan.dialers) {
    if (dialer.name == name) return &dialer;
  }
  return nullptr;
}

const InboundRouteText* FindInboundRoute(const DialPlan& plan, std::string_view trunk) {
  for (const InboundRouteText& route : plan.inboundRoutes) {
    if (route.trunk == trunk) return &route;
  }
  return nullptr;
}

}  // namespace routelark::dialplan
