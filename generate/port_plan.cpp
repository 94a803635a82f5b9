#include "generate/port_plan.h"

#include <cctype>

#include "generate/access_codes.h"
#include "generate/redirects.h"
#include "generate/route_tokens.h"

namespace routelark {

namespace {

TextRef PortText(TextKind kind, int port) { return {kind, static_cast<std::uint8_t>(port)}; }

// The two texts of one port, with the auto attendant's attached while PH1
// is handled. A piece is appended part by part, in place; it may carry the
// span of a setting that decides part of it.
struct PortTexts {
  GenerationWorkspace& ws;
  int port;

  template <typename... Parts>
  void Map(bool alsoAA, const PieceSpan* span, const Parts&... parts) {
    AppendPiece(ws.PortPlans[port].DigitMap, ws.Spans, PortText(TextKind::PortDigitMap, port), {}, span);
    Append(ws.PortPlans[port].DigitMap, parts...);
    if (alsoAA) AutoAttendantMap(span, parts...);
  }
  template <typename... Parts>
  void AutoAttendantMap(const PieceSpan* span, const Parts&... parts) {
    if (port != 0) return;
    AppendPiece(ws.AutoAttendantDigitMap, ws.Spans, PortText(TextKind::AutoAttendantDigitMap, 0), {}, span);
    Append(ws.AutoAttendantDigitMap, parts...);
  }
  template <typename... Parts>
  void Route(bool alsoAA, const PieceSpan* span, const Parts&... parts) {
    if (alsoAA) {
      AddRouteRuleWithAutoAttendant(ws, port, span, parts...);
    } else {
      AppendPiece(ws.PortPlans[port].OutboundCallRoute, ws.Spans,
                  PortText(TextKind::PortOutboundCallRoute, port), {}, span);
      Append(ws.PortPlans[port].OutboundCallRoute, parts...);
    }
  }
};

SettingRef PortSetting(int port, int key) {
  return {SettingKind::PortString, static_cast<std::uint8_t>(port), static_cast<std::uint8_t>(key)};
}

// The reference "(Mpli)" at `at` of a piece: the port's primary line decides the map it names.
PieceSpan PrimaryLineReference(const Configuration& config, int port, std::size_t at) {
  constexpr std::size_t kReferenceLength = std::string_view("(Mpli)").size();
  return {PortSetting(port, PortString::PrimaryLine),
          config.portString(port, PortString::PrimaryLine).size(), at, kReferenceLength};
}

std::string PrimaryLineText(std::string_view token) {
  const RouteTokenName* entry = FindFormToken(token);
  if (entry && entry->primaryLineName) return std::string(entry->display);
  return Concat(token, " Service");
}

// 911 and 411: a number routed over a chosen trunk, optionally replaced by
// another number. Only 411 reaches the auto attendant.
struct ServiceNumber {
  std::string_view number;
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

void AddServiceNumber(const Configuration& config, int port, const ServiceNumber& service,
                      PortTexts& texts, WarningList& warnings) {
  if (!IsSet(config.portFlag(port, service.enable))) return;
  const std::string_view n = service.number;
  const std::string prefix = WarningPrefix(config, port);
  const std::string trunk = RouteToken(config.portString(port, service.trunk));
  if (trunk.empty()) {
    AddWarning(warnings, Concat(n, " support requested", prefix,
                                "but target trunk not specified: ", n, " support request ignored"));
    return;
  }
  texts.Map(service.alsoAA, nullptr, n, "|");
  const std::string& redirectTo = config.portString(port, service.redirectTo);
  const bool redirect = IsSet(config.portFlag(port, service.redirectEnable));
  if (redirect && !redirectTo.empty()) {
    const PieceSpan number{PortSetting(port, service.redirectTo), redirectTo.size(),
                           std::string_view("{(<:").size() + n.size(), redirectTo.size(), true};
    texts.Route(service.alsoAA, &number, "{(<", n, ":", redirectTo, ">):", trunk, "},");
    return;
  }
  if (redirect) {
    AddWarning(warnings, Concat(n, " 'Redirect To:' requested", prefix,
                                "but target phone number not specified: ", n,
                                " 'Redirect To:' request ignored"));
  }
  texts.Route(service.alsoAA, nullptr, "{", n, ":", trunk, "},");
}

// OBiTALK dialing: single stage dialing, else the ad hoc gateway.
void AddObitalkDialing(const Configuration& config, int port, PortTexts& texts) {
  const SingleStageDialing& single = config.singleStage;
  if (IsSet(single.Enable) && single.Trunk == "OBiTALK") {
    texts.Map(true, nullptr, "[1-9]x?*@@.|");
    texts.Route(true, nullptr, "{([1-9]x?*@@.):pp},");
  } else if (IsSet(single.Enable)) {
    // The To list defines the p2p map.
    const PieceSpan p2p{{SettingKind::SingleStageTo}, single.To.size(), 5, 6};
    texts.Map(true, &p2p, "<P2P>(Mp2p)|");
    texts.Route(true, nullptr, "{(<P2P:>@@.):", RouteToken(single.Trunk), "},");
  } else if (IsSet(config.portFlag(port, PortFlag::AdHocGatewayEnable))) {
    const PieceSpan inMap = PrimaryLineReference(config, port, 8);
    const PieceSpan inRoute = PrimaryLineReference(config, port, 10);
    texts.Map(true, &inMap, "[1-9]x?*(Mpli)|");
    texts.Route(true, &inRoute, "{([1-9]x?*(Mpli)):pp},");
  }
}

// Seizing the LINE port directly with a hash prefix.
void AddDirectLineAccess(const Configuration& config, int port, PortTexts& texts) {
  if (!IsSet(config.portFlag(port, PortFlag::LINEEnable)) ||
      !IsSet(config.trunkFlag(Trunk::LINE, TrunkFlag::DirectAccessEnable))) {
    return;
  }
  if (FourServiceModel(config.DeviceModel)) {
    texts.Map(false, nullptr, "##|");
    texts.Route(false, nullptr, "{(<##:>):li},");
  } else if (config.DeviceModel == Model::OBi110) {
    texts.Map(false, nullptr, "#|");
    texts.Route(false, nullptr, "{(<#:>):li},");
  }
}

void AddFlagPieces(const Configuration& config, int port, int flag, std::string_view mapPiece,
                   std::string_view routePiece, bool alsoAA, PortTexts& texts) {
  if (!IsSet(config.portFlag(port, flag))) return;
  texts.Map(alsoAA, nullptr, mapPiece);
  texts.Route(alsoAA, nullptr, routePiece);
}

// The access code that selects a trunk from the port, or "" when the model
// offers none (LINE on OBi100).
std::string PortAccessCode(const Configuration& config, int port, const TrunkAccessCode& code) {
  if (code.trunk == Trunk::LINE) {
    if (FourServiceModel(config.DeviceModel)) return "#";
    if (config.DeviceModel != Model::OBi110) return "";
  }
  const bool partnerOn = code.partner != kNoTrunk && config.portFlag(port, code.partner) != 0;
  return Concat("**", AccessDigits(code, partnerOn));
}

// "code(Mtoken)|" in the maps (the dial tone suffix in the port's map only)
// and the matching route rule in both routes.
void AddAccessCode(std::string_view code, std::string_view token, std::string_view suffix,
                   PortTexts& texts) {
  texts.Map(false, nullptr, code, suffix, "(M", token, ")|");
  texts.AutoAttendantMap(nullptr, code, "(M", token, ")|");
  texts.Route(true, nullptr, "{(<", code, ":>(M", token, ")):", token, "},");
}

}  // namespace

std::string RouteToken(std::string_view token) {
  if (token == "LINE") return "li";
  std::string lower(token);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string WarningPrefix(const Configuration& config, int port) {
  if (!TwoPortModel(config.DeviceModel)) return " ";
  return Concat(" (PH", std::string(1, static_cast<char>('1' + port)), ") ");
}

std::string SecondDialToneSuffix(const Configuration& config, int port) {
  if (config.portFlag(port, PortFlag::SecondDialToneEnable) == 0) return "";
  return Concat("{t=", config.portString(port, PortString::SecondDialTone), "}");
}

void BuildPortPlan(const Configuration& config, GenerationWorkspace& ws, int port) {
  PortPlan& plan = ws.PortPlans[port];
  plan.PrimaryLine = PrimaryLineText(config.portString(port, PortString::PrimaryLine));
  plan.DigitMap.assign(1, '(');  // not = "(": a false -Wrestrict in GCC 12
  plan.OutboundCallRoute = "";
  const bool feedsAA = port == 0;
  if (feedsAA) {
    ws.AutoAttendantDigitMap.assign(1, '(');
    ws.AutoAttendantOutboundCallRoute = "";
  }
  PortTexts texts{ws, port};

  AddObitalkDialing(config, port, texts);
  AddFlagPieces(config, port, PortFlag::SpeedDialEnable, "[1-9]|[1-9]x|", "", true, texts);
  for (const auto& service : kServiceNumbers) {
    AddServiceNumber(config, port, service, texts, ws.Warnings);
  }
  AddDirectLineAccess(config, port, texts);
  if (TwoPortModel(config.DeviceModel)) {
    texts.Map(false, nullptr, "#|");
    texts.Route(false, nullptr, port == 0 ? "{(<#:>):ph2}," : "{(<#:>):ph1},");
  }
  AddFlagPieces(config, port, PortFlag::AutoAttendantEnable, "**0|", "{**0:aa},", false, texts);
  AddFlagPieces(config, port, PortFlag::ConfigurationEnable, "***|", "{***:aa2},", false, texts);
  if (feedsAA) {
    ws.AutoAttendantDigitMap += "<00:$1>|0|";
    ws.AutoAttendantOutboundCallRoute +=
        TwoPortModel(config.DeviceModel) ? "{0:ph1,ph2}," : "{0:ph},";
  }

  const std::string suffix = SecondDialToneSuffix(config, port);
  for (const auto& code : kTrunkAccessCodes) {
    if (!IsSet(config.portFlag(port, code.trunk))) continue;
    const std::string access = PortAccessCode(config, port, code);
    if (!access.empty()) AddAccessCode(access, RouteToken(TrunkNames[code.trunk]), suffix, texts);
  }
  AddAccessCode(kObitalkAccessCode, "pp", suffix, texts);

  AddRedirectRules(config, ws, port);

  const PieceSpan closingMap = PrimaryLineReference(config, port, 0);
  const PieceSpan closingRoute = PrimaryLineReference(config, port, 1);
  texts.Map(true, &closingMap, "(Mpli))");
  texts.Route(true, &closingRoute, "{(Mpli):pli}");
}

}  // namespace routelark
