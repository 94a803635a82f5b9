// SPDX-License-Identifier: Apache-2.0
#include "generate/trunk_digit_map.h"

namespace routelark {

namespace {

// Options that add a fixed alternative to the map, in map order after the
// 7-digit and 10-digit numbers.
struct FixedAlternative {
  int flag;
  std::string_view pieces;
};

// The order of the rows is the order of the alternatives in the finished map. Each one ends in a
// bar, as the next alternative is appended directly behind it.
constexpr FixedAlternative kLaterAlternatives[] = {
    {TrunkFlag::ElevenDigitDialingEnable, "1[2-9]xx[2-9]xxxxxx|"},
    {TrunkFlag::InternationalDialingEnable, "(00|011)xx.|"},
    {TrunkFlag::INUMDialingEnable, "<8835100>xxxxxxxx|8835100xxxxxxxx|"},
};

}  // namespace

// Overwrites the trunk's profile and map, but adds to the shared spans and warnings, so a second
// call for the same trunk would record those twice.
void BuildTrunkDigitMap(const Configuration& config, GenerationWorkspace& ws, int trunk) {
  TrunkPlan& plan = ws.TrunkPlans[trunk];
  // Relies on SP1..SP4 being numbered 0..3, which gives "A".."D".
  plan.ServProvProfile =
      trunk <= Trunk::SP4 ? std::string(1, static_cast<char>('A' + trunk)) : std::string();

  const TrunkSettings& settings = config.trunks[trunk];
  auto on = [&](int flag) { return IsSet(settings.flags[flag]); };
  const std::string_view token = TrunkNames[trunk];
  std::string& map = plan.DigitMap;
  const TextRef text = TextOf(TextKind::TrunkDigitMap, trunk);
  map = "(";

  if (on(TrunkFlag::UserRulesEnable)) {
    const std::string& rules = settings.strings[TrunkString::UserRules];
    if (rules.empty()) {
      AddWarning(ws.Warnings, "User Rules requested (", token,
                 ") but user rules not specified: User Rules request ignored");
    } else {
      // Recorded before the append, while map.size() is still the offset where the rules will
      // start: 1 if they follow the opening parenthesis.
      AddSpan(ws.Spans, TrunkSetting(trunk, TrunkString::UserRules), 0, rules.size(), text,
              map.size(), rules.size(), PieceGrammar::Rules);
      Append(map, rules, "|");
    }
  }
  if (on(TrunkFlag::ServiceCodesEnable)) map += "[2-9]11S0|";
  if (on(TrunkFlag::SevenDigitDialingEnable)) {
    if (on(TrunkFlag::SevenDigitAddAreaCodeEnable)) {
      const std::string& areaCode = settings.strings[TrunkString::SevenDigitAddAreaCode];
      if (areaCode.empty()) {
        AddWarning(ws.Warnings, "7-Digit Dialing Add Area Code requested (", token,
                   ") but area code not specified: 7-Digit Dialing Add Area Code "
                   "request ignored");
      } else {
        // The leading 1 is used only along with an area code; without one the 7-digit pattern is
        // added with no prefix.
        const std::string_view one = on(TrunkFlag::SevenDigitAddOneEnable) ? "1" : "";
        const std::size_t start = map.size();
        Append(map, "<", one, areaCode, ">");
        // With add-one set, area code "415" and a map of just "(", start is 1 and "<1415>" is
        // appended. The span then covers "415" at offset 3.
        TypedSpan& span = AddSpan(ws.Spans, TrunkSetting(trunk, TrunkString::SevenDigitAddAreaCode),
                                  0, areaCode.size(), text, start + 1 + one.size(), areaCode.size(),
                                  PieceGrammar::Rules);
        // AddSpan made the area code its own piece. The piece is widened to the whole "<1415>",
        // offset 1 and length 6, because the digits are only part of that replacement.
        span.literals = Literals::Replacement;
        span.pieceFrom = static_cast<std::uint32_t>(start);
        span.pieceLength = static_cast<std::uint32_t>(map.size() - start);
      }
    }
    map += "[2-9]xxxxxx|";
  }
  if (on(TrunkFlag::TenDigitDialingEnable)) {
    Append(map, on(TrunkFlag::TenDigitAddOneEnable) ? "<1>" : "", "[2-9]xx[2-9]xxxxxx|");
  }
  for (const auto& alternative : kLaterAlternatives) {
    if (on(alternative.flag)) map += alternative.pieces;
  }
  if (on(TrunkFlag::SIPURIDialingEnable)) {
    map += "[^*#]@@.'@'@@.|";
    // IP dialing has an effect only while SIP URI dialing is on.
    if (on(TrunkFlag::IPDialingEnable)) map += "(Mipd)|";
  }
  // Each alternative left a bar behind it, and the last must go before the map is closed. With no
  // alternatives the result is "()".
  DropTrailing(map, '|');
  map += ")";
}

}  // namespace routelark
