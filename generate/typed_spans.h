// SPDX-License-Identifier: Apache-2.0
// Where the values of settings land in the texts a generation run writes.
// A fault found in a generated text can then be reported against the
// setting, at the byte the user typed. Spans hold offsets only, so that
// recording one costs a single push_back of a small struct.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace routelark {

struct Configuration;

// A setting whose value the generator writes into its texts.
enum class SettingKind : std::uint8_t {
  TrunkString,  // owner: trunk, key: TrunkString index
  PortString,   // owner: port, key: PortString index
  SingleStageFrom,
  SingleStageTo,
  SingleStageTrunk,
};

struct SettingRef {
  SettingKind kind = SettingKind::TrunkString;
  std::uint8_t owner = 0;
  std::uint8_t key = 0;
};

constexpr SettingRef TrunkSetting(int trunk, int key) {
  return {SettingKind::TrunkString, static_cast<std::uint8_t>(trunk),
          static_cast<std::uint8_t>(key)};
}
constexpr SettingRef PortSetting(int port, int key) {
  return {SettingKind::PortString, static_cast<std::uint8_t>(port), static_cast<std::uint8_t>(key)};
}

// "SP1 User Rules", "PH1 Primary Line", "Single Stage Dialing To".
std::string SettingName(SettingRef setting);
// The setting's value, which the span offsets count in.
const std::string& SettingValue(const Configuration& config, SettingRef setting);

// One generated text of the workspace; index is the port or trunk.
enum class TextKind : std::uint8_t {
  PortDigitMap,
  PortOutboundCallRoute,
  AutoAttendantDigitMap,
  AutoAttendantOutboundCallRoute,
  TrunkDigitMap,
  TrunkInboundCallRoute,
  P2PInboundCallRoute,
  TocDigitMap,
  TscDigitMap,
  P2pDigitMap,
};

struct TextRef {
  TextKind kind = TextKind::PortDigitMap;
  std::uint8_t index = 0;
};

constexpr TextRef TextOf(TextKind kind, int index) {
  return {kind, static_cast<std::uint8_t>(index)};
}

// Bytes copied as literals into a construct that a few characters end: a
// replacement "<...:literals>" or a second dial tone "{t=tone}".
enum class Literals : std::uint8_t { None, Replacement, Tone };

// How the piece around a span reads on its own.
enum class PieceGrammar : std::uint8_t {
  None,      // it does not: a trunk token or a map reference that the setting decides
  Rules,     // digit-map rules or route patterns separated by "|"
  Terminal,  // one call target, "sp2(5551234)"
};

// The bytes [typedFrom, typedFrom + typedLength) of a setting's value stand
// at [textFrom, textFrom + textLength) of a text: copied unchanged for a
// typed text, as the token or map reference it decides for a choice. The
// piece is the stretch of the text, holding the span, that reads on its own.
struct TypedSpan {
  SettingRef setting;
  TextRef text;
  PieceGrammar grammar = PieceGrammar::None;
  Literals literals = Literals::None;
  std::uint32_t typedFrom = 0;
  std::uint32_t typedLength = 0;
  std::uint32_t textFrom = 0;
  std::uint32_t textLength = 0;
  std::uint32_t pieceFrom = 0;
  std::uint32_t pieceLength = 0;
};

using TypedSpans = std::vector<TypedSpan>;

// Records a span whose piece is the span itself.
inline TypedSpan& AddSpan(TypedSpans& spans, SettingRef setting, std::size_t typedFrom,
                          std::size_t typedLength, TextRef text, std::size_t textFrom,
                          std::size_t textLength, PieceGrammar grammar = PieceGrammar::None) {
  const auto at = static_cast<std::uint32_t>(textFrom);
  const auto length = static_cast<std::uint32_t>(textLength);
  spans.push_back({setting, text, grammar, Literals::None, static_cast<std::uint32_t>(typedFrom),
                   static_cast<std::uint32_t>(typedLength), at, length, at, length});
  return spans.back();
}

// Gives the spans from index `first` on one piece, [from, end) of their text.
inline void SetPiece(TypedSpans& spans, std::size_t first, PieceGrammar grammar, std::size_t from,
                     std::size_t end) {
  for (std::size_t i = first; i < spans.size(); ++i) {
    spans[i].grammar = grammar;
    spans[i].pieceFrom = static_cast<std::uint32_t>(from);
    spans[i].pieceLength = static_cast<std::uint32_t>(end - from);
  }
}

// A stretch [at, at + length) of a piece about to be appended to a text
// that the whole value of a setting, typedLength bytes, decides.
struct PieceSpan {
  SettingRef setting;
  std::size_t typedLength = 0;
  std::size_t at = 0;
  std::size_t length = 0;
  Literals literals = Literals::None;
};

using PieceSpans = std::initializer_list<PieceSpan>;

// Appends `piece` to `text` (the text `ref`) and records its spans.
inline void AppendPiece(std::string& text, TypedSpans& spans, TextRef ref, std::string_view piece,
                        PieceSpans pieceSpans = {}) {
  for (const PieceSpan& span : pieceSpans) {
    AddSpan(spans, span.setting, 0, span.typedLength, ref, text.size() + span.at, span.length)
        .literals = span.literals;
  }
  text += piece;
}

}  // namespace routelark
