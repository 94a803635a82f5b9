// SPDX-License-Identifier: Apache-2.0
#include "generate/single_stage.h"

#include "generate/access_codes.h"
#include "generate/port_plan.h"
#include "model/config_file.h"
#include "model/route_tokens.h"

namespace routelark {

namespace {

// Builds the caller maps, dialing maps and inbound route pieces through which listed callers reach
// other services in one call. RunGeneration calls AddSingleStageTrunkRules per used trunk and
// AddSingleStageP2PRules once for OBiTALK, and Acts lets through only the one named in the
// settings. Both turn the From list into a map and let AddAccessPieces write the route, which
// relies on the Used marks of all trunks being settled. The To list becomes P2pDigitMap for a
// trunk and SpeedDials for OBiTALK. Spans record where each setting's text lands in the output.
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
  AddWarning(ws.Warnings, "Invalid Single Stage Dialing '", list, ":' entry: ", entry, ", ignored");
}

// The single stage maps are built from "(": one entry adds "entry|".
void OpenMap(std::string& map) { map = "("; }

// "(a|b|" becomes "(a|b)", with the spans from `firstSpan` on as one piece
// when `joined`; a map without entries becomes empty.
void CloseMap(GenerationWorkspace& ws, std::string& map, std::size_t firstSpan, bool joined) {
  // Only the opening "(" is left, so no entry was accepted. Clearing the map lets the callers of
  // this function test it with empty().
  if (map.size() == 1) {
    map.clear();
    return;
  }
  DropTrailing(map, '|');
  // Set after the last "|" is gone and before ")" is added, so the piece covers just the entries:
  // for "(a|b" it runs from 1 to 4, which is "a|b".
  if (joined) SetPiece(ws.Spans, firstSpan, PieceGrammar::Rules, 1, map.size());
  map += ")";
}

// Appends "field|" to a caller map, with its span, for each field of the
// From list that take(field) accepts.
template <typename Take>
void AddCallers(GenerationWorkspace& ws, std::string& map, TextKind kind, std::string_view list,
                Take&& take) {
  AppendListFields(map, list, '|', [&](std::string_view caller, std::size_t at) {
    // A refused caller gets no span, as it leaves no text in the map.
    if (!take(caller)) return false;
    AddSpan(ws.Spans, {SettingKind::SingleStageFrom}, OffsetIn(list, caller), caller.size(), {kind},
            at, caller.size());
    return true;
  });
}

// Appends the pieces that pass a call from a listed caller on to each used
// trunk, OBiTALK, PH1's primary line and the phone ports; `from` names the
// map of callers, "(Mtsc)" or "(Mtoc)".
void AddAccessPieces(const Configuration& config, GenerationWorkspace& ws, std::string_view from,
                     std::string& route, TextRef text) {
  auto used = [&](int trunk) { return ws.TrunkPlans[trunk].Used == 1; };
  // Writes one piece that accepts the access code after one star or two. Digits 5 and token sp1
  // give "{(Mtsc)>(<*5:>(Msp1)),(Mtsc)>(<**5:>(Msp1)):sp1},".
  auto piece = [&](std::string_view digits, std::string_view token) {
    Append(route, "{", from, ">(<*", digits, ":>(M", token, ")),", from, ">(<**", digits, ":>(M",
           token, ")):", token, "},");
  };
  for (const auto& code : kTrunkAccessCodes) {
    if (!used(code.trunk)) continue;
    // kNoTrunk must be ruled out first, because used() indexes TrunkPlans with its argument.
    const bool partnerOn = code.partner != kNoTrunk && used(code.partner);
    piece(AccessDigits(code, partnerOn), RouteToken(TrunkNames[code.trunk]));
  }
  piece(kObitalkDigits, "pp");
  // PH1's primary line decides the map and the terminal of this rule.
  const std::string& typed = config.portString(0, PortString::PrimaryLine);
  const std::string primary = RouteToken(typed);
  const SettingRef setting = PortSetting(0, PortString::PrimaryLine);
  const std::string reference = Concat("(M", primary, ")");
  // Measured before the Append below, while route.size() is still the start of the piece. In
  // "{(Mtsc)>(Msp1):sp1}," the reference stands at 8 and the terminal at 8 + 7 = 15; the setting
  // decides both, so each gets a span.
  const std::size_t referenceAt = route.size() + JoinedLength("{", from, ">");
  AddSpan(ws.Spans, setting, 0, typed.size(), text, referenceAt, reference.size());
  AddSpan(ws.Spans, setting, 0, typed.size(), text, referenceAt + JoinedLength(reference, ":"),
          primary.size());
  Append(route, "{", from, ">", reference, ":", primary, "},");
  Append(route, "{", from, TwoPortModel(config.DeviceModel) ? ">0:ph1,ph2}," : ">0:ph},");
}

}  // namespace

// If the configured trunk is unused or a voice gateway, RunGeneration never gets here for it, and
// neither maps nor warnings appear.
void AddSingleStageTrunkRules(const Configuration& config, GenerationWorkspace& ws, int trunk) {
  if (!Acts(config, TrunkNames[trunk])) return;
  const SingleStageDialing& single = config.singleStage;
  // The callers, joined again with "|", read as one list of rules.
  std::size_t firstSpan = ws.Spans.size();
  OpenMap(ws.TscDigitMap);
  // Every caller is accepted here, whereas the OBiTALK variant checks the length.
  AddCallers(ws, ws.TscDigitMap, TextKind::TscDigitMap, single.From,
             [](std::string_view) { return true; });
  CloseMap(ws, ws.TscDigitMap, firstSpan, true);
  // Each To entry is one rule "<slot*:>(@@.)<:@number>" of its own.
  constexpr std::string_view kBeforeNumber = "*:>(@@.)<:@";
  std::string& p2p = ws.P2pDigitMap;
  OpenMap(p2p);
  ForEachListField(single.To, [&](std::string_view entry) {
    const SlotEntry slot = SplitSlotEntry(entry);
    if (!SlotInRange(slot.slot)) {
      WarnInvalidEntry(ws, "To", entry);
      return;
    }
    // The entry "5=200", when first, starts at 1 and becomes "<5*:>(@@.)<:@200>". Its slot then
    // stands at 2 and its number at 1 + 13 = 14.
    const std::size_t start = p2p.size();
    firstSpan = ws.Spans.size();
    const SettingRef to{SettingKind::SingleStageTo};
    AddSpan(ws.Spans, to, OffsetIn(single.To, slot.slot), slot.slot.size(), {TextKind::P2pDigitMap},
            start + JoinedLength("<"), slot.slot.size());
    AddSpan(ws.Spans, to, OffsetIn(single.To, entry) + JoinedLength(slot.slot, "="),
            slot.number.size(), {TextKind::P2pDigitMap},
            start + JoinedLength("<", slot.slot, kBeforeNumber), slot.number.size())
        .literals = Literals::Replacement;
    Append(p2p, "<", slot.slot, kBeforeNumber, slot.number, ">");
    // Closes the piece before the "|" is added, so each entry stays a rule of its own. That is why
    // CloseMap is told not to join them.
    SetPiece(ws.Spans, firstSpan, PieceGrammar::Rules, start, p2p.size());
    p2p += "|";
  });
  CloseMap(ws, p2p, firstSpan, false);
  if (ws.TscDigitMap.empty()) {
    AddWarning(ws.Warnings, kNoFromWarning);
  } else {
    std::string& route = ws.TrunkPlans[trunk].InboundCallRoute;
    AddAccessPieces(config, ws, "(Mtsc)", route, TextOf(TextKind::TrunkInboundCallRoute, trunk));
    // Tests the caller alone, so it follows the pieces that also look at the number dialed.
    route += "{(Mtsc):aa},";
  }
  // Independent of the From check: without valid To entries the route is still written.
  if (ws.P2pDigitMap.empty()) AddWarning(ws.Warnings, kNoToMapWarning);
}

void AddSingleStageP2PRules(const Configuration& config, GenerationWorkspace& ws) {
  if (!Acts(config, "OBiTALK")) return;
  const SingleStageDialing& single = config.singleStage;
  constexpr std::size_t kObitalkNumberLength = 9;
  const std::size_t firstSpan = ws.Spans.size();
  OpenMap(ws.TocDigitMap);
  AddCallers(ws, ws.TocDigitMap, TextKind::TocDigitMap, single.From, [&](std::string_view caller) {
    // The length decides; returning false after the warning keeps the caller out of the map.
    if (caller.size() == kObitalkNumberLength) return true;
    WarnInvalidEntry(ws, "From", caller);
    return false;
  });
  CloseMap(ws, ws.TocDigitMap, firstSpan, true);
  ForEachListField(single.To, [&](std::string_view entry) {
    const SlotEntry slot = SplitSlotEntry(entry);
    if (!SlotInRange(slot.slot) || slot.number.size() != kObitalkNumberLength) {
      WarnInvalidEntry(ws, "To", entry);
    } else {
      // The whole entry is kept, slot and number together.
      ws.SpeedDials.emplace_back(entry);
    }
  });
  if (ws.TocDigitMap.empty()) {
    AddWarning(ws.Warnings, kNoFromWarning);
  } else {
    AddAccessPieces(config, ws, "(Mtoc)", ws.P2PInboundCallRoute, {TextKind::P2PInboundCallRoute});
    // The final {ph} has no caller condition and no comma after it, so it closes the route.
    ws.P2PInboundCallRoute += "{(Mtoc):aa},{ph}";
  }
  if (ws.SpeedDials.empty()) AddWarning(ws.Warnings, kNoSpeedDialWarning);
}

}  // namespace routelark
