// SPDX-License-Identifier: Apache-2.0
#include "generate/redirects.h"

#include <iterator>
#include <string>

#include "generate/port_plan.h"
#include "model/route_tokens.h"

namespace routelark {

namespace {

// Turns the redirects a port asks for into outbound route rules, or into warnings when the trunks
// can't carry them. AddRedirectRules walks kRedirectRequests in order, looks up the settings of
// the primary line and the target trunk, and has RedirectPattern return an Outcome with either a
// pattern or a reason. A pattern needs a matching dialing option on both trunks. Accepted patterns
// go out through AddRouteRuleWithAutoAttendant, and reasons end up in ws.Warnings.
enum class RedirectKind { Simple, TollFree, TenDigit, SevenDigit };

struct RedirectRequest {
  std::string_view name;  // as in "'Redirect <name> Calls To:'"
  int portFlag;
  int portString;
  RedirectKind kind;
  // Toll Free holds a filler 0 that is never read, because RedirectPattern hands that kind to
  // TollFreePattern before it looks at the option.
  int option;  // the trunk dialing option both trunks need
  std::string_view optionName;
  std::string_view pattern;  // simple requests only
};

// A new flag between the International and SIP URI ones needs its own row here, or the
// static_assert below stops the build.
constexpr RedirectRequest kRedirectRequests[] = {
    {"International", PortFlag::InternationalRedirectEnable, PortString::InternationalRedirectTrunk,
     RedirectKind::Simple, TrunkFlag::InternationalDialingEnable, "International Dialing",
     "(00|011)xx."},
    {"Toll Free", PortFlag::TollFreeRedirectEnable, PortString::TollFreeRedirectTrunk,
     RedirectKind::TollFree, 0, "", ""},
    {"11-Digit", PortFlag::ElevenDigitRedirectEnable, PortString::ElevenDigitRedirectTrunk,
     RedirectKind::Simple, TrunkFlag::ElevenDigitDialingEnable, "11-Digit Dialing",
     "1[2-9]xx[2-9]xxxxxx"},
    {"10-Digit", PortFlag::TenDigitRedirectEnable, PortString::TenDigitRedirectTrunk,
     RedirectKind::TenDigit, TrunkFlag::TenDigitDialingEnable, "10-Digit Dialing", ""},
    {"7-Digit", PortFlag::SevenDigitRedirectEnable, PortString::SevenDigitRedirectTrunk,
     RedirectKind::SevenDigit, TrunkFlag::SevenDigitDialingEnable, "7-Digit Dialing", ""},
    {"iNum", PortFlag::INUMRedirectEnable, PortString::INUMRedirectTrunk, RedirectKind::Simple,
     TrunkFlag::INUMDialingEnable, "iNum Dialing", "8835100xxxxxxxx"},
    {"SIP URI", PortFlag::SIPURIRedirectEnable, PortString::SIPURIRedirectTrunk,
     RedirectKind::Simple, TrunkFlag::SIPURIDialingEnable, "SIP URI Dialing", "@@.'@'@@."},
};

// One request per redirect flag (in the order the rules are written);
// each flag "<X>RedirectEnable" comes with its trunk "<X>RedirectTrunk". Simple
// requests give a pattern, every other kind builds its own, and every kind but
// Toll Free names the trunk option it needs.
constexpr bool RedirectRequestsWellFormed() {
  constexpr std::string_view kEnable = "RedirectEnable", kTrunk = "RedirectTrunk";
  bool flagSeen[kPortFlagCount] = {};
  for (const RedirectRequest& request : kRedirectRequests) {
    // The range is tested first, so flagSeen is read only for a flag of this group.
    if (request.portFlag < PortFlag::InternationalRedirectEnable ||
        request.portFlag > PortFlag::SIPURIRedirectEnable || flagSeen[request.portFlag]) {
      return false;
    }
    flagSeen[request.portFlag] = true;
    std::string_view flag = PortFlagKeys[request.portFlag];
    std::string_view trunk = PortStringKeys[request.portString];
    // Both suffixes must be present before they are cut off, since remove_suffix is undefined
    // beyond the length of the view. What is left must be equal, so a flag can't be paired with
    // the trunk of another redirect.
    if (!flag.ends_with(kEnable) || !trunk.ends_with(kTrunk)) return false;
    flag.remove_suffix(kEnable.size());
    trunk.remove_suffix(kTrunk.size());
    if (flag != trunk || request.name.empty()) return false;
    const bool simple = request.kind == RedirectKind::Simple;
    const bool tollFree = request.kind == RedirectKind::TollFree;
    if (simple == request.pattern.empty() || tollFree != request.optionName.empty()) return false;
  }
  // With no flag outside the range and none seen twice, an equal count proves that no flag lacks a
  // row.
  return std::size(kRedirectRequests) ==
         PortFlag::SIPURIRedirectEnable - PortFlag::InternationalRedirectEnable + 1;
}
static_assert(RedirectRequestsWellFormed(), "one well-formed redirect request per redirect flag");

// A text that names no trunk stands for a trunk with every option off.
const TrunkSettings& TrunkNamed(const Configuration& config, std::string_view token) {
  // Static, because the function returns a reference to it.
  static const TrunkSettings kNoTrunkSettings{};
  const int index = TrunkIndexOf(token);
  return index < kTrunkCount ? config.trunks[index] : kNoTrunkSettings;
}

// Lacks compares with 0 instead of negating Has, so a value that is not 0 but fails IsSet would
// satisfy neither.
bool Has(const TrunkSettings& trunk, int flag) { return IsSet(trunk.flags[flag]); }
bool Lacks(const TrunkSettings& trunk, int flag) { return trunk.flags[flag] == 0; }

// The pattern of a request, or the reason it is dropped; the target's area
// code stands at areaCodeAt of the pattern when areaCodeLength is not 0.
struct Outcome {
  std::string pattern;
  // Empty means accepted; AddRedirectRules tests this field and not the pattern.
  std::string reason;
  std::size_t areaCodeAt = 0;
  std::size_t areaCodeLength = 0;
};

Outcome Refuse(std::string_view reason) { return {"", std::string(reason)}; }

// Tries the 11-digit and the 10-digit form separately and joins those both trunks support. With
// both forms and a target that adds a 1, the result is
// "18(00|88|77|66|55)[2-9]xxxxxx|<1>8(00|88|77|66|55)[2-9]xxxxxx". The parentheses that
// AddRedirectRules puts around the pattern keep the "|" inside one rule.
Outcome TollFreePattern(const TrunkSettings& target, const TrunkSettings& primary) {
  std::string pattern;
  if (Has(target, TrunkFlag::ElevenDigitDialingEnable) &&
      Has(primary, TrunkFlag::ElevenDigitDialingEnable)) {
    pattern = "18(00|88|77|66|55)[2-9]xxxxxx";
  }
  if (Has(target, TrunkFlag::TenDigitDialingEnable) &&
      Has(primary, TrunkFlag::TenDigitDialingEnable) &&
      Lacks(primary, TrunkFlag::TenDigitAddOneEnable)) {
    if (!pattern.empty()) pattern += "|";
    if (Has(target, TrunkFlag::TenDigitAddOneEnable)) pattern += "<1>";
    pattern += "8(00|88|77|66|55)[2-9]xxxxxx";
  }
  if (pattern.empty()) return Refuse("but Primary Line and target trunks not compatible: ");
  return {pattern, ""};
}

// The same rewriting of the number that the target's own digit map applies:
// "<" or "<1" opens it, the area code follows; both empty when the target
// adds none.
struct SevenDigitRewrite {
  std::string_view open;
  std::string_view areaCode;
};
SevenDigitRewrite SevenDigitPrefix(const TrunkSettings& target) {
  // Must stay a reference: the returned view points into the target's own string and would dangle
  // if this were a local copy.
  const std::string& areaCode = target.strings[TrunkString::SevenDigitAddAreaCode];
  // The flag without an area code counts as no rewriting, and the add-one option then has no
  // effect either.
  if (!Has(target, TrunkFlag::SevenDigitAddAreaCodeEnable) || areaCode.empty()) return {};
  return {Has(target, TrunkFlag::SevenDigitAddOneEnable) ? "<1" : "<", areaCode};
}

// Having the option is not enough for 10-digit and 7-digit calls: the primary line must also leave
// such numbers without a prefix of its own.
bool PrimaryLineQualifies(const RedirectRequest& request, const TrunkSettings& primary) {
  if (!Has(primary, request.option)) return false;
  switch (request.kind) {
    case RedirectKind::TenDigit:
      return Lacks(primary, TrunkFlag::TenDigitAddOneEnable);
    case RedirectKind::SevenDigit:
      // Mirrors SevenDigitPrefix, where an enabled but empty area code adds nothing.
      return Lacks(primary, TrunkFlag::SevenDigitAddAreaCodeEnable) ||
             primary.strings[TrunkString::SevenDigitAddAreaCode].empty();
    default:
      return true;
  }
}

Outcome RedirectPattern(const RedirectRequest& request, const TrunkSettings& target,
                        const TrunkSettings& primary) {
  if (request.kind == RedirectKind::TollFree) return TollFreePattern(target, primary);
  // The target is checked before the primary line, so when both fail the warning speaks of the
  // target.
  if (!Has(target, request.option)) {
    return Refuse(Concat("but target trunk ", request.optionName, " not enabled: "));
  }
  if (!PrimaryLineQualifies(request, primary)) {
    return Refuse(Concat("but Primary Line ", request.optionName, " not enabled: "));
  }
  switch (request.kind) {
    case RedirectKind::TenDigit:
      return {
          Concat(Has(target, TrunkFlag::TenDigitAddOneEnable) ? "<1>" : "", "[2-9]xx[2-9]xxxxxx"),
          ""};
    case RedirectKind::SevenDigit: {
      const SevenDigitRewrite prefix = SevenDigitPrefix(target);
      const std::string_view close = prefix.open.empty() ? "" : ">";
      // For area code 212 with add-one this gives "<1212>[2-9]xxxxxx" with the area code at 2,
      // length 3. Without a prefix both numbers are 0, which tells AddRedirectRules that there is
      // no span to record.
      return {Concat(prefix.open, prefix.areaCode, close, "[2-9]xxxxxx"), "", prefix.open.size(),
              prefix.areaCode.size()};
    }
    default:
      return {std::string(request.pattern), ""};
  }
}

}  // namespace

void AddRedirectRules(const Configuration& config, GenerationWorkspace& ws, int port) {
  // If the primary line names no trunk, every option reads as off and each requested redirect ends
  // in a warning.
  const TrunkSettings& primary =
      TrunkNamed(config, config.portString(port, PortString::PrimaryLine));
  for (const auto& request : kRedirectRequests) {
    if (!IsSet(config.portFlag(port, request.portFlag))) continue;
    const std::string& trunk = config.portString(port, request.portString);
    // Only an empty text is reported as not specified. A text that names no trunk gets the all-off
    // settings and is refused for a missing option.
    const Outcome outcome = trunk.empty()
                                ? Refuse("but target trunk not specified: ")
                                : RedirectPattern(request, TrunkNamed(config, trunk), primary);
    if (outcome.reason.empty()) {
      const std::string token = RouteToken(trunk);
      constexpr std::string_view kRuleOpen = "{(";
      const auto addRule = [&](PieceSpans spans) {
        AddRouteRuleWithAutoAttendant(ws, port, spans, kRuleOpen, outcome.pattern, "):", token,
                                      "},");
      };
      // The span is counted from the start of the rule: in "{(<1212>[2-9]xxxxxx):sp2}," the area
      // code stands at 2 + 2 = 4. The trunk index is a real one here, since a target without
      // options would have been refused.
      const PieceSpan areaCode{
          TrunkSetting(TrunkIndexOf(trunk), TrunkString::SevenDigitAddAreaCode),
          outcome.areaCodeLength, kRuleOpen.size() + outcome.areaCodeAt, outcome.areaCodeLength,
          Literals::Replacement};
      if (outcome.areaCodeLength) {
        addRule({areaCode});
      } else {
        addRule({});
      }
    } else {
      const std::string_view tag[] = {"'Redirect ", request.name, " Calls To:'"};
      AddWarning(ws.Warnings, tag[0], tag[1], tag[2], " requested", WarningPrefix(config, port),
                 outcome.reason, tag[0], tag[1], tag[2], " request ignored");
    }
  }
}

}  // namespace routelark
