// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/setting_errors.h"

#include <algorithm>
#include <optional>

namespace routelark::dialplan {
namespace {

// A text of the plan and the labels it may name.
struct ObjectText {
  std::string_view text;
  LabelSet labels;
};

std::optional<ObjectText> FindObject(const DialPlan& plan, std::string_view object) {
  for (const auto& [label, text] : plan.digitMaps) {
    if (MapObjectName(label) == object) return ObjectText{text, DefinedLabels(plan, nullptr)};
  }
  for (const Dialer& dialer : plan.dialers) {
    if (DialerMapName(dialer) == object) {
      return ObjectText{dialer.digitMap, DefinedLabels(plan, &dialer)};
    }
    if (DialerRouteName(dialer) == object) {
      return ObjectText{dialer.outboundRoute, DefinedLabels(plan, &dialer)};
    }
  }
  for (const InboundRouteText& route : plan.inboundRoutes) {
    if (InboundRouteName(route.trunk) == object) {
      return ObjectText{route.route, DefinedLabels(plan, nullptr)};
    }
  }
  return std::nullopt;
}

bool SamePiece(const SettingSpan& a, const SettingSpan& b) {
  return a.object == b.object && a.pieceFrom == b.pieceFrom && a.pieceLength == b.pieceLength;
}

bool InPiece(const SettingSpan& span, std::size_t at) {
  return span.grammar != PieceGrammar::None && at >= span.pieceFrom &&
         at < span.pieceFrom + span.pieceLength;
}

std::size_t TypedPosition(const SettingSpan& span, std::size_t at) {
  return span.typedFrom + std::min(at - span.from, span.typedLength);
}

// The setting's error for a fault at `at` of the object's text. A fault on
// the generator's own bytes inside a piece goes to the value just before
// it, or to the first value of the piece.
std::optional<PlanError> ThroughSpans(const DialPlan& plan, const std::string& object,
                                      const SyntaxError& error) {
  const std::size_t at = error.position;
  const SettingSpan* before = nullptr;
  const SettingSpan* first = nullptr;
  for (const SettingSpan& span : plan.settingSpans) {
    if (span.object != object) continue;
    if (at >= span.from && at < span.from + span.length) {
      return PlanError{span.setting, {TypedPosition(span, at), error.reason}};
    }
    if (!InPiece(span, at)) continue;
    if (!first) first = &span;
    if (span.from <= at && (!before || span.from >= before->from)) before = &span;
  }
  if (before) return PlanError{before->setting, {TypedPosition(*before, at), error.reason}};
  if (first) return PlanError{first->setting, {first->typedFrom, error.reason}};
  return std::nullopt;
}

// The stretches of a list of rules that stand between "|" outside
// parentheses, quotes, sets, replacements and braces: each reads on its
// own. A bracket left open keeps the rest as one stretch.
std::vector<std::pair<std::size_t, std::size_t>> TopLevelRules(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> rules;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char closer = c == '{' ? '}' : StretchCloser(c);
    if (closer != '\0') {
      const std::size_t end = text.find(closer, i + 1);
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      depth = std::max(depth - 1, 0);
    } else if (c == '|' && depth == 0) {
      rules.emplace_back(start, i);
      start = i + 1;
    }
  }
  rules.emplace_back(start, text.size());
  return rules;
}

// The faults of one piece, positions in the object's text.
std::vector<SyntaxError> PieceFaults(const SettingSpan& span, const ObjectText& object) {
  const std::string_view piece = object.text.substr(span.pieceFrom, span.pieceLength);
  std::vector<SyntaxError> faults;
  if (span.grammar == PieceGrammar::Terminal) {
    if (auto error = ParseTerminalList(piece).error) faults.push_back(*error);
  } else {
    for (const auto& [from, to] : TopLevelRules(piece)) {
      auto error = ParseRuleList(piece.substr(from, to - from), &object.labels).error;
      if (error) faults.push_back({from + error->position, error->reason});
    }
  }
  for (SyntaxError& fault : faults) fault.position += span.pieceFrom;
  return faults;
}

// A byte of copied literals that would end or break the replacement or
// tone that holds them: the value was meant to stand as literals.
std::optional<SyntaxError> LiteralsFault(const SettingSpan& span, std::string_view text) {
  const bool tone = span.literals == Literals::Tone;
  const std::string_view enders = tone ? "}" : "<>'";
  for (std::size_t i = span.from; i < span.from + span.length && i < text.size(); ++i) {
    if (enders.find(text[i]) == std::string_view::npos) continue;
    return SyntaxError{i, std::string("unexpected '") + text[i] + "' in " +
                              (tone ? "a dial tone" : "replacement text")};
  }
  return std::nullopt;
}

// The pieces' faults as the settings' errors; `object` limits them to one
// text, `firstOnly` stops at the first. A piece whose replacement literals
// break is not read further: its rule would only fail after them.
std::vector<PlanError> SettingFaults(const DialPlan& plan, const std::string* object,
                                     bool firstOnly) {
  std::vector<PlanError> errors;
  const std::vector<SettingSpan>& spans = plan.settingSpans;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const SettingSpan& span = spans[i];
    if (object && span.object != *object) continue;
    const bool alone = span.grammar == PieceGrammar::None;
    if ((alone && span.literals == Literals::None) ||
        (!alone && i > 0 && SamePiece(spans[i - 1], span))) {
      continue;
    }
    std::optional<ObjectText> text = FindObject(plan, span.object);
    if (!text || span.pieceFrom + span.pieceLength > text->text.size()) continue;
    std::vector<SyntaxError> faults;
    for (std::size_t j = i; j < spans.size() && (j == i || (!alone && SamePiece(spans[j], span)));
         ++j) {
      if (spans[j].literals == Literals::None) continue;
      if (auto fault = LiteralsFault(spans[j], text->text)) faults.push_back(*fault);
    }
    if (faults.empty() && !alone) faults = PieceFaults(span, *text);
    for (const SyntaxError& fault : faults) {
      std::optional<PlanError> placed = ThroughSpans(plan, span.object, fault);
      if (!placed) continue;
      if (std::find(errors.begin(), errors.end(), *placed) == errors.end()) {
        errors.push_back(*placed);
      }
      if (firstOnly) return errors;
    }
  }
  return errors;
}

}  // namespace

std::vector<PlanError> CheckSettingPieces(const DialPlan& plan) {
  return SettingFaults(plan, nullptr, false);
}

PlanError PlaceError(const DialPlan& plan, const PlanError& error) {
  std::vector<PlanError> inObject = SettingFaults(plan, &error.object, true);
  if (!inObject.empty()) return inObject.front();
  return ThroughSpans(plan, error.object, error.error).value_or(error);
}

}  // namespace routelark::dialplan
