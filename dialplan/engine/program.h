// SPDX-License-Identifier: Apache-2.0
// A parsed rule turned into a small program of match, split and output
// steps, with every referenced map copied in place. Running the program
// key by key (threads.h) tells how far a rule matches and what number it
// writes.
//
// A referenced map or nested list that is not repeated is a list of ways:
// one way through the rule takes one of its rules, and the ways compete as
// rules of their own. The program keeps the list in place (its splits name
// the list and the rule they lead to), so that a rule of any number of
// ways is one program; running it keeps apart only the ways that can still
// end differently.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/map_source.h"
#include "dialplan/engine/model_choices.h"
#include "dialplan/engine/syntax.h"

namespace routelark::dialplan {

enum class Op : std::uint8_t {
  Match,   // takes one key of `chars`; goes to next
  Split,   // goes to next, or else to alt; in a list of ways: to next for rule `index`
  Enter,   // a way enters rule `place` of a referenced map
  Emit,    // writes its text into the number
  Timer,   // the digit timer of the rule becomes `seconds`
  Tone,    // a second dial tone of its text starts here
  Bar,     // a barring rule: matching it blocks the call
  Accept,  // the rule has matched
  Fail,    // matches nothing (an empty map or alternative)
};

struct Instruction {
  Op op = Op::Fail;
  bool literal = false;  // Match: counts towards how specific the match is
  bool copy = true;      // Match: the key goes into the number (not inside <a:b>)
  int next = -1;
  int alt = -1;
  CharSet chars{};
  // Emit, Tone: where its text stands in Program::texts, so that steps
  // copy as plain values.
  std::uint32_t textFrom = 0;
  std::uint32_t textSize = 0;
  int seconds = 0;
  ModelChoices choices = 0;  // a thread that passes here rests on these
  int list = -1;             // Split: the list of ways it chooses in (Program::lists), -1 none
  int index = 0;             // Split of a list: the rule that `next` leads to
  int place = -1;            // Enter: the entered rule (Program::places)
};

// A referenced map or nested list whose rules are ways of their own.
struct WayList {
  int entry = 0;             // its first split; every step of the list lies at or below it
  std::vector<int> entries;  // where each of its rules starts
};

// A rule of a referenced map that a way enters: the map's label, where the
// rule stands in that map's text, and the rule as written.
struct RulePlace {
  std::string label;
  std::size_t position = 0;
  std::size_t end = 0;
  std::string text;
};

struct Place {
  RulePlace place;
  int parent = -1;  // the referenced rule it stands in, -1 none
  int depth = 1;
};

struct Program {
  std::vector<Instruction> code;
  std::string texts;  // the texts of the steps that write or sound one, end to end
  int start = 0;
  std::vector<char> live;      // an Accept can still be reached from here
  CharSet firstKeys{};         // the keys that the first key-taking steps take
  CharSet lastKeys{};          // the keys after which the program can accept at once
  ModelChoices choices = 0;    // choices the rule as a whole rests on
  std::vector<WayList> lists;  // the lists of ways, by number
  std::vector<Place> places;   // the referenced rules ways may enter, by number

  std::string_view TextOf(const Instruction& inst) const {
    return std::string_view(texts).substr(inst.textFrom, inst.textSize);
  }
};

// The referenced rules that lead to `place`, outermost first; empty for -1.
std::vector<RulePlace> PlacesTo(const Program& program, int place);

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

// A referenced map's rules compiled once for one way of copying them in
// (see compile.cpp): its steps numbered from 0, with a mark where it goes
// on to what follows the reference, its lists and its entered rules
// numbered from 0, the top ones without a parent.
struct MapFragment {
  ModelChoices inherited = 0;
  bool copy = true;
  bool repeated = false;
  bool emptyMatches = false;
  std::size_t nesting = 0;
  Program program;
};

// What compiling the rules of one plan shares: each referenced map's text
// read once, and its rules compiled once for each way they are copied in.
// Maps of equal texts share both, whatever their labels.
struct ParsedMaps {
  struct Read {
    Parsed<DigitMap> parsed;
    std::vector<MapFragment> fragments;
  };
  std::map<std::string, Read, std::less<>> byText;
};

// One rule of a digit map, or one pattern of a route. `parsed` may be
// shared by the rules of one text. With `emptyMatches` an empty map or
// alternative matches no keys instead of nothing.
CompiledProgram CompileRule(const Rule& rule, const LabelResolver& resolve, ParsedMaps& parsed,
                            bool emptyMatches = false);

}  // namespace routelark::dialplan
