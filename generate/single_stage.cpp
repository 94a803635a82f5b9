#include "generate/single_stage.h"

#include "generate/access_codes.h"
#include "generate/port_plan.h"
#include "model/config_file.h"

namespace routelark {

namespace {

constexpr std::string_view kNoFromWarning =
    "Single Stage Dialing requested but no valid 'From:' entries specified: Single Stage "
    "Dialing InboundCallRoute not generated";
constexpr std::string_view kNoToMapWarning =
    "Single Stage Dialing requested but no valid 'To:' entries specified: Single Stage "
    "Dialing User Defined Digit Map not generated";
constexpr std::string_view kNoSpeedDialWarning =
    "Single Stage Dialing requested but no valid 'To:' entries specified: Single Stage "
    "Dialing Speed Dial(s) not generated";

bool Acts(const Configuration& config, std::string_view trunk) {
  return IsSet(config.singleStage.Enable) && config.singleStage.Trunk == trunk;
}

bool SlotInRange(std::string_view slot) {
  const std::int64_t value = ReadNumber(slot);
  return value >= 2 && value <= 99;
}

void WarnInvalidEntry(GenerationWorkspace& ws, std::string_view list, std::string_view entry) {
  AddWarning(ws.Warnings,
             Concat("Invalid Single Stage Dialing '", list, ":' entry: ", entry, ", ignored"));
}

// "a|b|" becomes "(a|b)"; an empty map stays empty.
void CloseMap(std::string& map) {
  if (map.empty()) return;
  DropTrailing(map, '|');
  map = Concat("(", map, ")");
}

// The pieces that pass a call from a listed caller on to each used trunk,
// OBiTALK, PH1's primary line and the phone ports; `from` names the map of
// callers, "(Mtsc)" or "(Mtoc)".
std::string AccessPieces(const Configuration& config, const GenerationWorkspace& ws,
                         std::string_view from) {
  auto used = [&](int trunk) { return ws.TrunkPlans[trunk].Used == 1; };
  auto piece = [&](std::string_view digits, std::string_view token) {
    return Concat("{", from, ">(<*", digits, ":>(M", token, ")),", from, ">(<**", digits,
                  ":>(M", token, ")):", token, "},");
  };
  std::string pieces;
  for (const auto& code : kTrunkAccessCodes) {
    if (!used(code.trunk)) continue;
    const bool partnerOn = code.partner != kNoTrunk && used(code.partner);
    pieces += piece(AccessDigits(code, partnerOn), RouteToken(TrunkNames[code.trunk]));
  }
  pieces += piece(kObitalkDigits, "pp");
  const std::string primary = RouteToken(config.portString(0, PortString::PrimaryLine));
  pieces += Concat("{", from, ">(M", primary, "):", primary, "},");
  pieces += Concat("{", from, TwoPortModel(config.DeviceModel) ? ">0:ph1,ph2}," : ">0:ph},");
  return pieces;
}

}  // namespace

void AddSingleStageTrunkRules(const Configuration& config, GenerationWorkspace& ws, int trunk) {
  if (!Acts(config, TrunkNames[trunk])) return;
  const SingleStageDialing& single = config.singleStage;
  for (std::string_view caller : SplitList(single.From)) ws.TscDigitMap += Concat(caller, "|");
  CloseMap(ws.TscDigitMap);
  for (std::string_view entry : SplitList(single.To)) {
    const SlotEntry slot = SplitSlotEntry(entry);
    if (!SlotInRange(slot.slot)) {
      WarnInvalidEntry(ws, "To", entry);
      continue;
    }
    ws.P2pDigitMap += Concat("<", slot.slot, "*:>(@@.)<:@", slot.number, ">|");
  }
  CloseMap(ws.P2pDigitMap);
  if (ws.TscDigitMap.empty()) {
    AddWarning(ws.Warnings, std::string(kNoFromWarning));
  } else {
    ws.TrunkPlans[trunk].InboundCallRoute += AccessPieces(config, ws, "(Mtsc)") + "{(Mtsc):aa},";
  }
  if (ws.P2pDigitMap.empty()) AddWarning(ws.Warnings, std::string(kNoToMapWarning));
}

void AddSingleStageP2PRules(const Configuration& config, GenerationWorkspace& ws) {
  if (!Acts(config, "OBiTALK")) return;
  const SingleStageDialing& single = config.singleStage;
  constexpr std::size_t kObitalkNumberLength = 9;
  for (std::string_view caller : SplitList(single.From)) {
    if (caller.size() == kObitalkNumberLength) {
      ws.TocDigitMap += Concat(caller, "|");
    } else {
      WarnInvalidEntry(ws, "From", caller);
    }
  }
  CloseMap(ws.TocDigitMap);
  for (std::string_view entry : SplitList(single.To)) {
    const SlotEntry slot = SplitSlotEntry(entry);
    if (!SlotInRange(slot.slot) || slot.number.size() != kObitalkNumberLength) {
      WarnInvalidEntry(ws, "To", entry);
    } else {
      ws.SpeedDials.emplace_back(entry);
    }
  }
  if (ws.TocDigitMap.empty()) {
    AddWarning(ws.Warnings, std::string(kNoFromWarning));
  } else {
    ws.P2PInboundCallRoute += AccessPieces(config, ws, "(Mtoc)") + "{(Mtoc):aa},{ph}";
  }
  if (ws.SpeedDials.empty()) AddWarning(ws.Warnings, std::string(kNoSpeedDialWarning));
}

}  // namespace routelark
