// SPDX-License-Identifier: Apache-2.0
// One dial plan as plain texts: the labelled digit maps, who dials out (the
// phone ports and the auto attendant, each with its map, route and primary
// line) and the inbound routes of the trunks. Labels resolve against it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/map_source.h"
#include "dialplan/engine/model_choices.h"
#include "dialplan/engine/syntax.h"
#include "generate/typed_spans.h"
#include "model/route_tokens.h"

namespace routelark::dialplan {

// A phone port or the auto attendant: the maps and route of calls it places.
struct Dialer {
  std::string name;  // "PH1", "PH2", "Auto Attendant"
  std::string digitMap;
  std::string outboundRoute;
  std::string primaryLine;  // route token of its primary line ("sp1", "li"); "" for none
};

// The inbound route of one trunk ("sp1".."li") or of OBiTALK ("pp").
struct InboundRouteText {
  std::string trunk;
  std::string route;
};

// A stretch of a labelled map's text that a person typed into a setting,
// so that a rule found there is named by that setting.
struct TypedText {
  std::string label;
  std::size_t from = 0;
  std::size_t length = 0;
  std::string setting;  // "SP1 User Rules"
};

// A stored speed dial: the adapter dials `value` when slot is dialed.
struct SpeedDial {
  int slot = 0;
  std::string value;  // as stored: "PP(987654321)"
};

// Where a setting's value stands in one text of the plan, as the generator
// recorded it (generate/typed_spans.h): a fault found there is the
// setting's, at the byte the user typed.
struct SettingSpan {
  int setting = 0;  // "SP1 User Rules", by its place in DialPlan::spanNames
  int object = 0;   // the text it stands in, "SP1 Digit Map", likewise
  PieceGrammar grammar = PieceGrammar::None;
  Literals literals = Literals::None;  // what the copied bytes must not hold
  std::size_t typedFrom = 0;
  std::size_t typedLength = 0;
  std::size_t from = 0;  // in the object's text
  std::size_t length = 0;
  std::size_t pieceFrom = 0;  // the stretch that reads on its own
  std::size_t pieceLength = 0;
};

struct DialPlan {
  // label -> map text: sp1..sp4, li, bt1, bt2, vg3..vg7 for the trunks in
  // use, tsc, toc, p2p when generated.
  std::map<std::string, std::string, std::less<>> digitMaps;
  std::vector<Dialer> dialers;
  std::vector<InboundRouteText> inboundRoutes;
  std::vector<TypedText> typedTexts;
  std::vector<SpeedDial> speedDials;
  std::vector<SettingSpan> settingSpans;  // none for a plan the generator did not write
  std::vector<std::string> spanNames;     // the settings and objects spans name, each once
};

// How a text finds the map behind "(Mlabel)". `dialer` is the dialer whose
// own map or route the reference stands in; "pli" (its primary line's map)
// resolves only there, so a trunk's or a user map's text cannot use it.
std::optional<MapSource> ResolveLabel(const DialPlan& plan, std::string_view label,
                                      const Dialer* dialer);
// The labels a text of `dialer` (or, with nullptr, of a trunk) may name.
LabelSet DefinedLabels(const DialPlan& plan, const Dialer* dialer);

// The two label sets DefinedLabels gives, made once: a trunk's and that of
// a dialer with a primary line, which adds "pli".
struct PlanLabels {
  explicit PlanLabels(const DialPlan& plan);
  const LabelSet& Of(const DialPlan& plan, const Dialer* dialer) const;
  LabelSet trunk;
  LabelSet withPrimaryLine;
};

LabelResolver ResolverFor(const DialPlan& plan, const Dialer* dialer);

const Dialer* FindDialer(const DialPlan& plan, std::string_view name);
const InboundRouteText* FindInboundRoute(const DialPlan& plan, std::string_view trunk);

// A fault found in one text of the plan, named by the object it is in
// ("SP1 Digit Map") or, where a setting decides that stretch, by the
// setting ("SP1 User Rules") with the position in its value.
struct PlanError {
  std::string object;
  SyntaxError error;
  // "SP2 User Rules: unbalanced parenthesis at 7", a reason that quotes a
  // label of megabytes shortened.
  std::string Text() const;
  bool operator==(const PlanError&) const = default;
};

// "sp1" -> "SP1 Digit Map", "li" -> "LINE Digit Map", "tsc" -> "User Digit Map tsc".
std::string MapObjectName(std::string_view label);
// The setting that holds the rule at [position, end) of the map `label`,
// else the map's object name.
std::string RuleHolderName(const std::vector<TypedText>& typed, std::string_view label,
                           std::size_t position, std::size_t end);
std::string DialerMapName(const Dialer& dialer);    // "PH1 Digit Map"
std::string DialerRouteName(const Dialer& dialer);  // "PH1 Outbound Call Route"
// "sp1" -> "SP1 Inbound Call Route", "pp" -> "OBiTALK Inbound Call Route".
std::string InboundRouteName(std::string_view trunk);

}  // namespace routelark::dialplan
