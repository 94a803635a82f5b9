// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/setting_errors.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace routelark::dialplan {
namespace {

// A text of the plan and the labels it may name.
struct ObjectText {
  std::string_view text;
  const LabelSet* labels = nullptr;
};

// The texts of the plan by object name, each with the labels it may name.
struct PlanTexts {
  PlanLabels labels;
  std::map<std::string, ObjectText, std::less<>> objects;
  // The faults of each piece read, by grammar, labels and text: pieces
  // that settings repeat over trunks are read once.
  std::map<std::tuple<PieceGrammar, const LabelSet*, std::string_view>, std::vector<SyntaxError>>
      pieces;

  explicit PlanTexts(const DialPlan& plan) : labels(plan) {
    // Where two objects share a name the first, in this order, is meant.
    for (const auto& [label, text] : plan.digitMaps) {
      objects.emplace(MapObjectName(label), ObjectText{text, &labels.trunk});
    }
    for (const Dialer& dialer : plan.dialers) {
      const LabelSet* own = &labels.Of(plan, &dialer);
      objects.emplace(DialerMapName(dialer), ObjectText{dialer.digitMap, own});
      objects.emplace(DialerRouteName(dialer), ObjectText{dialer.outboundRoute, own});
    }
    for (const InboundRouteText& route : plan.inboundRoutes) {
      objects.emplace(InboundRouteName(route.trunk), ObjectText{route.route, &labels.trunk});
    }
  }
  PlanTexts(const PlanTexts&) = delete;
  PlanTexts& operator=(const PlanTexts&) = delete;

  const ObjectText* Find(std::string_view object) const {
    auto it = objects.find(object);
    return it == objects.end() ? nullptr : &it->second;
  }
};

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
std::optional<PlanError> ThroughSpans(const DialPlan& plan, int object, const SyntaxError& error) {
  const std::size_t at = error.position;
  const SettingSpan* before = nullptr;
  const SettingSpan* first = nullptr;
  auto name = [&plan](const SettingSpan& span) {
    return plan.spanNames[static_cast<std::size_t>(span.setting)];
  };
  for (const SettingSpan& span : plan.settingSpans) {
    if (span.object != object) continue;
    if (at >= span.from && at < span.from + span.length) {
      return PlanError{name(span), {TypedPosition(span, at), error.reason}};
    }
    if (!InPiece(span, at)) continue;
    if (!first) first = &span;
    if (span.from <= at && (!before || span.from >= before->from)) before = &span;
  }
  if (before) return PlanError{name(*before), {TypedPosition(*before, at), error.reason}};
  if (first) return PlanError{name(*first), {first->typedFrom, error.reason}};
  return std::nullopt;
}

// The place of an object's name among the plan's span names, -1 if no span
// names it.
int SpanObject(const DialPlan& plan, std::string_view object) {
  auto it = std::find(plan.spanNames.begin(), plan.spanNames.end(), object);
  return it == plan.spanNames.end() ? -1 : static_cast<int>(it - plan.spanNames.begin());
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

// The faults of a piece's text, positions in that text.
std::vector<SyntaxError> ReadPiece(PieceGrammar grammar, std::string_view piece,
                                   const LabelSet* labels) {
  std::vector<SyntaxError> faults;
  if (grammar == PieceGrammar::Terminal) {
    if (auto error = ParseTerminalList(piece).error) faults.push_back(*error);
  } else if (RuleListFault(piece, labels)) {
    // Each stretch between the separators that the whole text's reading
    // splits at reads alone as it reads there: only a text with a fault
    // needs reading stretch by stretch.
    for (const auto& [from, to] : TopLevelRules(piece)) {
      auto error = RuleListFault(piece.substr(from, to - from), labels);
      if (error) faults.push_back({from + error->position, error->reason});
    }
  }
  return faults;
}

// The faults of one piece, positions in the object's text.
std::vector<SyntaxError> PieceFaults(const SettingSpan& span, const ObjectText& object,
                                     PlanTexts& texts) {
  const std::string_view piece = object.text.substr(span.pieceFrom, span.pieceLength);
  const LabelSet* labels = span.grammar == PieceGrammar::Terminal ? nullptr : object.labels;
  auto key = std::make_tuple(span.grammar, labels, piece);
  auto found = texts.pieces.find(key);
  if (found == texts.pieces.end()) {
    found = texts.pieces.emplace(key, ReadPiece(span.grammar, piece, labels)).first;
  }
  std::vector<SyntaxError> faults = found->second;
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

}  // namespace

// A piece whose replacement literals break is not read further: its rule
// would only fail after them.
std::vector<PieceFault> ReadSettingPieces(const DialPlan& plan, const std::string* object) {
  std::vector<PieceFault> found;
  const int only = object ? SpanObject(plan, *object) : -1;
  if (object && only < 0) return found;
  PlanTexts texts(plan);
  const std::vector<SettingSpan>& spans = plan.settingSpans;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const SettingSpan& span = spans[i];
    if (object && span.object != only) continue;
    const bool alone = span.grammar == PieceGrammar::None;
    if ((alone && span.literals == Literals::None) ||
        (!alone && i > 0 && SamePiece(spans[i - 1], span))) {
      continue;
    }
    const std::string& name = plan.spanNames[static_cast<std::size_t>(span.object)];
    const ObjectText* text = texts.Find(name);
    if (!text || span.pieceFrom + span.pieceLength > text->text.size()) continue;
    std::vector<SyntaxError> faults;
    for (std::size_t j = i; j < spans.size() && (j == i || (!alone && SamePiece(spans[j], span)));
         ++j) {
      if (spans[j].literals == Literals::None) continue;
      if (auto fault = LiteralsFault(spans[j], text->text)) faults.push_back(*fault);
    }
    if (faults.empty() && !alone) faults = PieceFaults(span, *text, texts);
    for (const SyntaxError& fault : faults) {
      if (std::optional<PlanError> placed = ThroughSpans(plan, span.object, fault)) {
        found.push_back({name, std::move(*placed)});
      }
    }
  }
  return found;
}

std::vector<PlanError> CheckSettingPieces(const std::vector<PieceFault>& pieces) {
  std::vector<PlanError> errors;
  for (const PieceFault& piece : pieces) {
    if (std::find(errors.begin(), errors.end(), piece.error) == errors.end()) {
      errors.push_back(piece.error);
    }
  }
  return errors;
}

PlanError PlaceError(const DialPlan& plan, const std::vector<PieceFault>& pieces,
                     const PlanError& error) {
  for (const PieceFault& piece : pieces) {
    if (piece.object == error.object) return piece.error;
  }
  const int object = SpanObject(plan, error.object);
  if (object < 0) return error;
  return ThroughSpans(plan, object, error.error).value_or(error);
}

PlanError PlaceError(const DialPlan& plan, const PlanError& error) {
  return PlaceError(plan, ReadSettingPieces(plan, &error.object), error);
}

}  // namespace routelark::dialplan
