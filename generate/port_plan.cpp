// SPDX-License-Identifier: Apache-2.0
#include "generate/port_plan.h"

#include "generate/access_codes.h"
#include "generate/redirects.h"
#include "model/route_tokens.h"

namespace routelark {

namespace {

// The two texts of one port, with the auto attendant's attached while PH1
// is handled. A piece is appended part by part, in place; it may carry the
// spans of settings that decide parts of it.
struct PortTexts {
  // The texts grow inside the workspace itself; port counts from 0, which is PH1.
  GenerationWorkspace& ws;
  int port;

  // The offsets in spans count from the start of the piece, so AppendPiece runs while the map
  // still ends where the piece will begin.
  template <typename... Parts>
  void Map(bool alsoAA, PieceSpans spans, const Parts&... parts) {
    std::string& map = ws.PortPlans[port].DigitMap;
    AppendPiece(map, ws.Spans, TextOf(TextKind::PortDigitMap, port), {}, spans);
    Append(map, parts...);
    if (alsoAA) AutoAttendantMap(spans, parts...);
  }
  template <typename... Parts>
  void AutoAttendantMap(PieceSpans spans, const Parts&... parts) {
    // Both ports pass their pieces here, but the auto attendant has a single map, so PH2's are
    // dropped.
    if (port != 0) return;
    AppendPiece(ws.AutoAttendantDigitMap, ws.Spans, TextOf(TextKind::AutoAttendantDigitMap, 0), {},
                spans);
    Append(ws.AutoAttendantDigitMap, parts...);
  }
  template <typename... Parts>
  void Route(bool alsoAA, PieceSpans spans, const Parts&... parts) {
    if (alsoAA) {
      AddRouteRuleWithAutoAttendant(ws, port, spans, parts...);
    } else {
      std::string& route = ws.PortPlans[port].OutboundCallRoute;
      AppendPiece(route, ws.Spans, TextOf(TextKind::PortOutboundCallRoute, port), {}, spans);
      Append(route, parts...);
    }
  }
};

// A trunk token at `at` of a piece, chosen by the port's setting `key`.
PieceSpan ChosenTrunk(const Configuration& config, int port, int key, std::size_t at,
                      std::size_t length) {
  // The first length is that of the setting's text and the last that of the token in the piece.
  // They are kept apart because RouteToken may turn the setting into a text of another length.
  return {PortSetting(port, key), config.portString(port, key).size(), at, length};
}

// The reference to the primary line's map, which the port's primary line
// decides.
constexpr std::string_view kPrimaryLineMap = "(Mpli)";

// The reference kPrimaryLineMap at `at` of a piece.
PieceSpan PrimaryLineReference(const Configuration& config, int port, std::size_t at) {
  return {PortSetting(port, PortString::PrimaryLine),
          config.portString(port, PortString::PrimaryLine).size(), at, kPrimaryLineMap.size()};
}

// A token that FindFormToken knows and marks as a primary line name is shown by its display text;
// for others " Service" is added to the token.
std::string PrimaryLineText(std::string_view token) {
  const RouteTokenName* entry = FindFormToken(token);
  if (entry && entry->primaryLineName) return std::string(entry->display);
  return Concat(token, " Service");
}

// 911 and 411: a number routed over a chosen trunk, optionally replaced by
// another number. Only 411 reaches the auto attendant.
struct ServiceNumber {
  std::string_view number;
  // The two enable members index the port's flags, while trunk and redirectTo index its strings.
  int enable;
  int trunk;
  int redirectEnable;
  int redirectTo;
  bool alsoAA;
};

constexpr ServiceNumber kServiceNumbers[] = {
    {"911", PortFlag::NineOneOneEnable, PortString::NineOneOneTrunk,
     PortFlag::NineOneOneRedirectEnable, PortString::NineOneOneRedirectTo, false},
    {"411", PortFlag::FourOneOneEnable, PortString::FourOneOneTrunk,
     PortFlag::FourOneOneRedirectEnable, PortString::FourOneOneRedirectTo, true},
};

// The trunk is checked before anything is appended, so a number without one gets neither a map
// entry nor a route rule, just the warning.
void AddServiceNumber(const Configuration& config, int port, const ServiceNumber& service,
                      PortTexts& texts, WarningList& warnings) {
  if (!IsSet(config.portFlag(port, service.enable))) return;
  const std::string_view n = service.number;
  const std::string_view prefix = WarningPrefix(config, port);
  const std::string trunk = RouteToken(config.portString(port, service.trunk));
  if (trunk.empty()) {
    AddWarning(warnings, n, " support requested", prefix, "but target trunk not specified: ", n,
               " support request ignored");
    return;
  }
  // The map takes the number as dialed even when it is redirected, since the replacement happens
  // in the route rule.
  texts.Map(service.alsoAA, {}, n, "|");
  const std::string& redirectTo = config.portString(port, service.redirectTo);
  const bool redirect = IsSet(config.portFlag(port, service.redirectEnable));
  if (redirect && !redirectTo.empty()) {
    // "{(<n:number>):trunk},"
    const std::size_t numberAt = JoinedLength("{(<", n, ":");
    const PieceSpan number{PortSetting(port, service.redirectTo), redirectTo.size(), numberAt,
                           redirectTo.size(), Literals::Replacement};
    // For 911 redirected to 5551234, the new number starts at 3 + 3 + 1 = 7 and the trunk at 7 + 7
    // + 3 = 17.
    const std::size_t trunkAt = numberAt + JoinedLength(redirectTo, ">):");
    texts.Route(service.alsoAA,
                {number, ChosenTrunk(config, port, service.trunk, trunkAt, trunk.size())}, "{(<", n,
                ":", redirectTo, ">):", trunk, "},");
    return;
  }
  // A redirect without a number is not fatal: after the warning the plain rule below still sends
  // the call to the trunk.
  if (redirect) {
    AddWarning(warnings, n, " 'Redirect To:' requested", prefix,
               "but target phone number not specified: ", n, " 'Redirect To:' request ignored");
  }
  // "{n:trunk},"
  const std::size_t trunkAt = JoinedLength("{", n, ":");
  // For 911 the trunk starts at 1 + 3 + 1 = 5.
  texts.Route(service.alsoAA, {ChosenTrunk(config, port, service.trunk, trunkAt, trunk.size())},
              "{", n, ":", trunk, "},");
}

// OBiTALK dialing: single stage dialing, else the ad hoc gateway.
void AddObitalkDialing(const Configuration& config, int port, PortTexts& texts) {
  // At most one branch applies, so an enabled single stage dialing hides the ad hoc gateway even
  // when the port's flag is set.
  const SingleStageDialing& single = config.singleStage;
  if (IsSet(single.Enable) && single.Trunk == "OBiTALK") {
    texts.Map(true, {}, "[1-9]x?*@@.|");
    texts.Route(true, {}, "{([1-9]x?*@@.):pp},");
  } else if (IsSet(single.Enable)) {
    // The To list defines the p2p map; the trunk of the Single Stage Dialing
    // row carries the call.
    constexpr std::string_view kP2pPrefix = "<P2P>", kP2pMap = "(Mp2p)";
    // The map puts P2P in front of the number and the route rule below matches and removes it, so
    // both must use the same tag. "<P2P>" is five characters long, which puts the reference at
    // offset 5.
    texts.Map(true,
              {{{SettingKind::SingleStageTo}, single.To.size(), kP2pPrefix.size(), kP2pMap.size()}},
              kP2pPrefix, kP2pMap, "|");
    constexpr std::string_view kP2pRuleHead = "{(<P2P:>@@.):";
    const std::string token = RouteToken(single.Trunk);
    texts.Route(
        true,
        {{{SettingKind::SingleStageTrunk}, single.Trunk.size(), kP2pRuleHead.size(), token.size()}},
        kP2pRuleHead, token, "},");
  } else if (IsSet(config.portFlag(port, PortFlag::AdHocGatewayEnable))) {
    // An OBiTALK number, "*", then a number for the gateway's primary line.
    constexpr std::string_view kGatewayNumber = "[1-9]x?*";
    // The number pattern is eight characters long, so the primary line reference sits at 8 in the
    // map and, after "{(", at 10 in the route.
    texts.Map(true, {PrimaryLineReference(config, port, kGatewayNumber.size())}, kGatewayNumber,
              kPrimaryLineMap, "|");
    texts.Route(true, {PrimaryLineReference(config, port, JoinedLength("{(", kGatewayNumber))},
                "{(", kGatewayNumber, kPrimaryLineMap, "):pp},");
  }
}

// Seizing the LINE port directly with a hash prefix.
void AddDirectLineAccess(const Configuration& config, int port, PortTexts& texts) {
  // Both the port's LINE flag and the LINE trunk's own direct access flag have to be set.
  if (!IsSet(config.portFlag(port, PortFlag::LINEEnable)) ||
      !IsSet(config.trunkFlag(Trunk::LINE, TrunkFlag::DirectAccessEnable))) {
    return;
  }
  // On these models PortAccessCode already gives "#" to LINE, so direct access needs "##". On
  // OBi110 the access code is "**8", which leaves "#" free.
  if (FourServiceModel(config.DeviceModel)) {
    texts.Map(false, {}, "##|");
    texts.Route(false, {}, "{(<##:>):li},");
  } else if (config.DeviceModel == Model::OBi110) {
    texts.Map(false, {}, "#|");
    texts.Route(false, {}, "{(<#:>):li},");
  }
}

// The pieces are appended as given, so a map piece must bring its own "|" and a route piece its
// own closing "},".
void AddFlagPieces(const Configuration& config, int port, int flag, std::string_view mapPiece,
                   std::string_view routePiece, bool alsoAA, PortTexts& texts) {
  if (!IsSet(config.portFlag(port, flag))) return;
  texts.Map(alsoAA, {}, mapPiece);
  texts.Route(alsoAA, {}, routePiece);
}

// The access code that selects a trunk from the port, or "" when the model
// offers none (LINE on OBi100).
std::string PortAccessCode(const Configuration& config, int port, const TrunkAccessCode& code) {
  // LINE is the one trunk whose code depends on the model: "#" with four services, "**8" on
  // OBi110, otherwise none.
  if (code.trunk == Trunk::LINE) {
    if (FourServiceModel(config.DeviceModel)) return "#";
    if (config.DeviceModel != Model::OBi110) return "";
  }
  // Port flags are indexed by trunk number here, so kNoTrunk must be ruled out first. BT1 gets
  // "**81" while BT2 is on for this port and "**8" when it is not.
  const bool partnerOn = code.partner != kNoTrunk && config.portFlag(port, code.partner) != 0;
  return Concat("**", AccessDigits(code, partnerOn));
}

// "code(Mtoken)|" in the maps (the dial tone suffix "{t=tone}" in the
// port's map only) and the matching route rule in both routes.
void AddAccessCode(std::string_view code, std::string_view token, std::string_view suffix,
                   PortTexts& texts) {
  // For the code "**9" and the token pp, the map gets "**9(Mpp)|" and the routes
  // "{(<**9:>(Mpp)):pp},", which strips the code before matching the rest.
  if (suffix.empty()) {
    texts.Map(false, {}, code, "(M", token, ")|");
  } else {
    constexpr std::size_t kToneAt = std::string_view("{t=").size();
    // The tone is what remains of the suffix without "{t=" and "}", so a suffix that is not empty
    // must have the form SecondDialToneSuffix gives it. After "**9" the tone starts at 3 + 3 = 6.
    const std::size_t tone = suffix.size() - kToneAt - 1;
    texts.Map(false,
              {{PortSetting(texts.port, PortString::SecondDialTone), tone, code.size() + kToneAt,
                tone, Literals::Tone}},
              code, suffix, "(M", token, ")|");
  }
  texts.AutoAttendantMap({}, code, "(M", token, ")|");
  texts.Route(true, {}, "{(<", code, ":>(M", token, ")):", token, "},");
}

}  // namespace

// The spaces around the port name are part of the result, because the warnings join it directly
// between two words.
std::string_view WarningPrefix(const Configuration& config, int port) {
  constexpr std::string_view kPortPrefixes[kPortCount] = {" (PH1) ", " (PH2) "};
  return TwoPortModel(config.DeviceModel) ? kPortPrefixes[port] : " ";
}

// An empty result tells AddAccessCode to write the code without a tone and without its span.
std::string SecondDialToneSuffix(const Configuration& config, int port) {
  if (config.portFlag(port, PortFlag::SecondDialToneEnable) == 0) return "";
  return Concat("{t=", config.portString(port, PortString::SecondDialTone), "}");
}

// Starts the port's texts afresh, and for port 0 the auto attendant's as well, but only adds to
// ws.Spans and ws.Warnings. The opening "(" of each map is closed by the last piece below.
void BuildPortPlan(const Configuration& config, GenerationWorkspace& ws, int port) {
  PortPlan& plan = ws.PortPlans[port];
  plan.PrimaryLine = PrimaryLineText(config.portString(port, PortString::PrimaryLine));
  plan.DigitMap = "(";
  plan.OutboundCallRoute = "";
  const bool feedsAA = port == 0;
  if (feedsAA) {
    ws.AutoAttendantDigitMap = "(";
    ws.AutoAttendantOutboundCallRoute = "";
  }
  PortTexts texts{ws, port};

  AddObitalkDialing(config, port, texts);
  // Matches one or two digits, 1 to 99. The empty route piece means that no rule goes with it.
  AddFlagPieces(config, port, PortFlag::SpeedDialEnable, "[1-9]|[1-9]x|", "", true, texts);
  for (const auto& service : kServiceNumbers) {
    AddServiceNumber(config, port, service, texts, ws.Warnings);
  }
  AddDirectLineAccess(config, port, texts);
  if (TwoPortModel(config.DeviceModel)) {
    // On a two-port model "#" calls the other port, so each port's rule names its partner.
    texts.Map(false, {}, "#|");
    texts.Route(false, {}, port == 0 ? "{(<#:>):ph2}," : "{(<#:>):ph1},");
  }
  AddFlagPieces(config, port, PortFlag::AutoAttendantEnable, "**0|", "{**0:aa},", false, texts);
  AddFlagPieces(config, port, PortFlag::ConfigurationEnable, "***|", "{***:aa2},", false, texts);
  if (feedsAA) {
    // No setting decides these texts, so they are appended without spans. They come once, with
    // port 0, and the rule for 0 names both phones on a two-port model.
    ws.AutoAttendantDigitMap += "<00:$1>|0|";
    ws.AutoAttendantOutboundCallRoute +=
        TwoPortModel(config.DeviceModel) ? "{0:ph1,ph2}," : "{0:ph},";
  }

  const std::string suffix = SecondDialToneSuffix(config, port);
  for (const auto& code : kTrunkAccessCodes) {
    if (!IsSet(config.portFlag(port, code.trunk))) continue;
    const std::string access = PortAccessCode(config, port, code);
    // An empty code means that the model has no way to select this trunk, so it gets neither a map
    // entry nor a rule.
    if (!access.empty()) AddAccessCode(access, RouteToken(TrunkNames[code.trunk]), suffix, texts);
  }
  // OBiTALK depends on no port flag and gets its code on every port.
  AddAccessCode(kObitalkAccessCode, "pp", suffix, texts);

  AddRedirectRules(config, ws, port);

  // This must stay the last piece: it closes the maps with ")", and its route rule has no comma
  // after it, so a rule added later would not be separated from it.
  texts.Map(true, {PrimaryLineReference(config, port, 0)}, kPrimaryLineMap, ")");
  texts.Route(true, {PrimaryLineReference(config, port, JoinedLength("{"))}, "{", kPrimaryLineMap,
              ":pli}");
}

}  // namespace routelark
