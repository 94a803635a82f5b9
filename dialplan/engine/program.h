// A parsed rule turned into a small program of match, split and output
// steps, with every referenced map copied in place. Running the program
// key by key (threads.h) tells how far a rule matches and what number it
// writes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/map_source.h"
#include "dialplan/engine/model_choices.h"
#include "dialplan/engine/syntax.h"

namespace routelark::dialplan {

enum class Op {
  Match,   // takes one key of `chars`; goes to next
  Split,   // goes to next, or else to alt
  Emit,    // writes `text` into the number
  Timer,   // the digit timer of the rule becomes `seconds`
  Tone,    // a second dial tone `text` starts here
  Bar,     // a barring rule: matching it blocks the call
  Accept,  // the rule has matched
  Fail,    // matches nothing (an empty map or alternative)
};

struct Instruction {
  Op op = Op::Fail;
  int next = -1;
  int alt = -1;
  CharSet chars{};
  bool literal = false;  // Match: counts towards how specific the match is
  bool copy = true;      // Match: the key goes into the number (not inside <a:b>)
  std::string text{};
  int seconds = 0;
  ModelChoices choices = 0;  // a thread that passes here rests on these
};

struct Program {
  std::vector<Instruction> code;
  int start = 0;
  std::vector<bool> live;    // an Accept can still be reached from here
  CharSet firstKeys{};       // the keys that the first key-taking steps take
  CharSet lastKeys{};        // the keys after which the program can accept at once
  ModelChoices choices = 0;  // choices the rule as a whole rests on
};

// Where a compile failed: `label` names the map whose text holds the fault
// ("" for the text being compiled), the position is within that text.
struct CompileError {
  std::string label;
  SyntaxError error;
  bool loop = false;  // a map that, through its references, contains itself
};

struct CompiledProgram {
  Program program;
  std::optional<CompileError> error;
};

// Referenced maps read once per compiled text, by label.
using ParsedMaps = std::map<std::string, Parsed<DigitMap>, std::less<>>;

// One rule of a digit map, or one pattern of a route. `parsed` may be
// shared by the rules of one text. With `emptyMatches` an empty map or
// alternative matches no keys instead of nothing.
CompiledProgram CompileRule(const Rule& rule, const LabelResolver& resolve, ParsedMaps& parsed,
                            bool emptyMatches = false);

// A rule of a referenced map that one way through a rule takes: the map's
// label ("" for the text being compiled), where the rule stands in that
// map's text, and the rule as written.
struct RulePlace {
  std::string label;
  std::size_t position = 0;
  std::size_t end = 0;
  std::string text;
};

// One way through a rule: every referenced map and nested list that is not
// repeated stands for one of its rules, so that those rules compete with
// each other and with the rest of the map as rules of their own.
struct RuleWay {
  Program program;
  // The referenced rules that lead to the innermost one, outermost first;
  // empty when the way takes no referenced map.
  std::vector<RulePlace> through;
};

struct CompiledWays {
  std::vector<RuleWay> ways;  // in written order
  std::optional<CompileError> error;
};

// A rule with more ways than this is kept whole, its alternatives then
// competing only inside it.
inline constexpr std::size_t kMaxWaysPerRule = 256;

CompiledWays CompileRuleWays(const Rule& rule, const LabelResolver& resolve, ParsedMaps& parsed,
                             bool emptyMatches = false);

}  // namespace routelark::dialplan
