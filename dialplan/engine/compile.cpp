// SPDX-License-Identifier: Apache-2.0
// Builds programs back to front: every piece is compiled knowing where it
// continues, so no jumps need patching.
#include <algorithm>

#include "dialplan/engine/program.h"

namespace routelark::dialplan {
namespace {

// Deep enough for any map a person writes; stops runaway expansion.
constexpr std::size_t kMaxNesting = 16;
// In a fragment of a referenced map: the step after the reference.
constexpr int kContinue = -2;

// Room for `more` elements at once, still growing by doubling: a program
// that copies many fragments in moves its steps a few times, not once per
// fragment.
template <typename T>
void Room(std::vector<T>& v, std::size_t more) {
  if (v.size() + more > v.capacity()) v.reserve(std::max(v.size() + more, 2 * v.capacity()));
}

struct Compiler {
  Compiler(Program& p, const LabelResolver& r, ParsedMaps& m)
      : program(&p), resolve(r), parsedMaps(m) {}

  Program* program;
  const LabelResolver& resolve;
  ParsedMaps& parsedMaps;
  std::vector<std::string> open{};  // labels being copied in, outermost first
  std::optional<CompileError> error{};
  bool copy = true;
  ModelChoices inherited = 0;  // choices of the fixed map being copied in
  bool emptyMatches = false;

  int repeated = 0;    // inside a repeated element lists are not ways of their own
  int openPlace = -1;  // the referenced rule being compiled, -1 none
  int faults = 0;      // faults met so far, the first of them in `error`
  MapFragment lost{};  // a fragment that met a fault, copied in once
  // Reused while finishing a program.
  std::vector<int> stack{};
  std::vector<bool> seen{};
  std::vector<char> marks{};

  std::string Where() const { return open.empty() ? std::string() : open.back(); }

  int Add(Instruction inst) {
    inst.choices |= inherited;
    program->code.push_back(inst);
    return static_cast<int>(program->code.size()) - 1;
  }

  // A step that writes or sounds `text`.
  int AddWithText(Instruction inst, std::string_view text) {
    inst.textFrom = static_cast<std::uint32_t>(program->texts.size());
    inst.textSize = static_cast<std::uint32_t>(text.size());
    program->texts += text;
    return Add(inst);
  }

  // An empty map or alternative.
  int Empty(int next) {
    program->choices |= Choice::EmptyAlternative;
    return emptyMatches ? next : Add({.op = Op::Fail});
  }

  int Error(std::size_t position, std::string reason, bool loop = false) {
    ++faults;
    if (!error) error = CompileError{Where(), SyntaxError{position, std::move(reason)}, loop};
    return Add({.op = Op::Fail});
  }

  int Sequence(const std::vector<Element>& elements, int next) {
    for (std::size_t i = elements.size(); i-- > 0;) next = Repeated(elements[i], next);
    return next;
  }

  int Repeated(const Element& el, int next) {
    if (el.repeat == '\0') return Atom(el, next);
    int split = Add({.op = Op::Split});
    ++repeated;
    int body = Atom(el, el.repeat == '.' ? split : next);
    --repeated;
    program->code[split].next = body;
    program->code[split].alt = next;
    return split;
  }

  int Atom(const Element& el, int next) {
    switch (el.kind) {
      case ElementKind::Literal:
        for (auto it = el.text.rbegin(); it != el.text.rend(); ++it) {
          CharSet one;
          one.set(static_cast<unsigned char>(*it));
          next = Add({.op = Op::Match, .literal = true, .copy = copy, .next = next, .chars = one});
        }
        return next;
      case ElementKind::Class:
        return Add({.op = Op::Match, .copy = copy, .next = next, .chars = el.chars});
      case ElementKind::Timer:
        return Add({.op = Op::Timer, .next = next, .seconds = el.seconds});
      case ElementKind::Tone:
        return AddWithText({.op = Op::Tone, .next = next, .choices = Choice::SecondDialTone},
                           el.text);
      case ElementKind::Replace: {
        ModelChoices caller =
            el.text.find("$1") != std::string::npos ? ModelChoices{Choice::CallerNumber} : 0u;
        int emit = AddWithText({.op = Op::Emit, .next = next, .choices = caller}, el.text);
        bool saved = copy;
        copy = false;
        int entry = Sequence(el.inner, emit);
        copy = saved;
        return entry;
      }
      case ElementKind::Ref:
        return Reference(el, next);
      case ElementKind::Group:
        return Alternatives(el.alternatives, next);
    }
    return next;
  }

  int Reference(const Element& el, int next) {
    std::optional<MapSource> source = resolve(el.text, open.empty());
    if (!source) return Error(el.position, "undefined map '" + el.text + "'");
    std::string label(source->label);
    if (std::find(open.begin(), open.end(), label) != open.end()) {
      return Error(el.position, "reference loop through map '" + label + "'", true);
    }
    if (open.size() >= kMaxNesting) return Error(el.position, "maps nested too deeply");
    auto found = parsedMaps.byText.find(source->text);
    if (found == parsedMaps.byText.end()) {
      found = parsedMaps.byText.emplace(std::string(source->text), ParsedMaps::Read{}).first;
      found->second.parsed = ParseDigitMap(source->text);
    }
    ParsedMaps::Read& read = found->second;
    if (read.parsed.error) {
      ++faults;
      if (!error) error = CompileError{label, *read.parsed.error, false};
      return Add({.op = Op::Fail});
    }
    open.push_back(label);
    ModelChoices saved = inherited;
    inherited |= source->choices;
    const MapFragment* fragment = FragmentOf(read, *source);
    int entry = fragment ? Splice(*fragment, source->label, next)
                         : Alternatives(read.parsed.value.rules, next, &*source);
    inherited = saved;
    open.pop_back();
    return entry;
  }

  // The rules of a referenced map as copied in here, compiled on their own
  // the first time; nullptr when they are compiled in place. A fragment
  // that met a fault is not kept: its faults depend on the maps open
  // around it.
  const MapFragment* FragmentOf(ParsedMaps::Read& read, const MapSource& source) {
    const bool inRepeat = repeated > 0;
    for (const MapFragment& f : read.fragments) {
      if (f.inherited == inherited && f.copy == copy && f.repeated == inRepeat &&
          f.emptyMatches == emptyMatches && f.nesting == open.size()) {
        return &f;
      }
    }
    MapFragment fragment{inherited, copy, inRepeat, emptyMatches, open.size(), {}};
    Program* const saved = program;
    const int savedPlace = openPlace;
    const int savedFaults = faults;
    program = &fragment.program;
    openPlace = -1;
    fragment.program.start = Alternatives(read.parsed.value.rules, kContinue, &source);
    program = saved;
    openPlace = savedPlace;
    if (faults != savedFaults) {
      lost = std::move(fragment);
      return &lost;
    }
    read.fragments.push_back(std::move(fragment));
    return &read.fragments.back();
  }

  // Copies a fragment in after the steps compiled so far, going on to
  // `next`; its top entered rules belong to the rule being compiled and
  // carry `label`.
  int Splice(const MapFragment& fragment, std::string_view label, int next) {
    const Program& from = fragment.program;
    const int base = static_cast<int>(program->code.size());
    const int listBase = static_cast<int>(program->lists.size());
    const int placeBase = static_cast<int>(program->places.size());
    const auto textBase = static_cast<std::uint32_t>(program->texts.size());
    const int depth =
        openPlace < 0 ? 0 : program->places[static_cast<std::size_t>(openPlace)].depth;
    auto at = [base, next](int pc) { return pc == kContinue ? next : pc < 0 ? pc : pc + base; };
    program->choices |= from.choices;
    program->texts += from.texts;
    Room(program->code, from.code.size());
    for (const Instruction& inst : from.code) {
      Instruction& copied = program->code.emplace_back(inst);
      copied.next = at(inst.next);
      copied.alt = at(inst.alt);
      if (inst.list >= 0) copied.list += listBase;
      if (inst.place >= 0) copied.place += placeBase;
      copied.textFrom += textBase;
    }
    Room(program->lists, from.lists.size());
    Room(program->places, from.places.size());
    for (const WayList& list : from.lists) {
      WayList& copied = program->lists.emplace_back(WayList{at(list.entry), list.entries});
      for (int& entry : copied.entries) entry = at(entry);
    }
    for (const Place& place : from.places) {
      Place& copied = program->places.emplace_back(place);
      copied.depth += depth;
      if (place.parent < 0) {
        copied.parent = openPlace;
        copied.place.label = label;
      } else {
        copied.parent += placeBase;
      }
    }
    return at(from.start);
  }

  int Body(const Rule& rule, int next) {
    if (rule.elements.empty()) return Empty(next);
    int entry = Sequence(rule.elements, next);
    if (rule.barred) entry = Add({.op = Op::Bar, .next = entry});
    return entry;
  }

  // With `map`, the rules of that referenced map: a way entering one of
  // them passes an Enter step naming it.
  int Alternatives(const std::vector<Rule>& rules, int next, const MapSource* map = nullptr) {
    if (rules.empty()) return Empty(next);
    const bool ways = repeated == 0 && rules.size() > 1;
    const int list = ways ? static_cast<int>(program->lists.size()) : -1;
    if (ways) program->lists.push_back({0, std::vector<int>(rules.size())});
    auto body = [&](std::size_t i) {
      if (!map || repeated > 0) return Body(rules[i], next);
      const Rule& rule = rules[i];
      const int parent = openPlace;
      const int depth =
          parent < 0 ? 1 : program->places[static_cast<std::size_t>(parent)].depth + 1;
      const int place = static_cast<int>(program->places.size());
      program->places.push_back(
          {{std::string(map->label), rule.position, rule.end,
            std::string(map->text.substr(rule.position, rule.end - rule.position))},
           parent,
           depth});
      openPlace = place;
      int entry = Body(rule, next);
      openPlace = parent;
      return Add({.op = Op::Enter, .next = entry, .place = place});
    };
    auto listed = [&](std::size_t i, int at) {
      if (ways) program->lists[static_cast<std::size_t>(list)].entries[i] = at;
      return at;
    };
    int entry = listed(rules.size() - 1, body(rules.size() - 1));
    for (std::size_t i = rules.size() - 1; i-- > 0;) {
      int first = listed(i, body(i));
      entry = Add({.op = Op::Split,
                   .next = first,
                   .alt = entry,
                   .list = list,
                   .index = static_cast<int>(i)});
    }
    if (ways) program->lists[static_cast<std::size_t>(list)].entry = entry;
    return entry;
  }
};

// Marks the steps that can reach an Accept (with `keyless`, without taking
// a key on the way): the least solution of "an Accept, or a step that goes
// on to a marked one". Steps mostly go on to steps compiled before them, so
// one pass in written order settles nearly all; a step that goes on to one
// compiled after it and stayed unmarked is noted in `missed`, and another
// pass runs only from the first noted step whose successor got marked since.
void MarkReaching(const std::vector<Instruction>& code, bool keyless, std::vector<char>& marks,
                  std::vector<int>& missed) {
  marks.assign(code.size(), 0);
  missed.clear();
  for (std::size_t from = 0; from < code.size();) {
    for (std::size_t i = from; i < code.size(); ++i) {
      if (marks[i]) continue;
      const Instruction& inst = code[i];
      if (inst.op == Op::Accept) {
        marks[i] = 1;
        continue;
      }
      if (inst.op == Op::Fail || (keyless && inst.op == Op::Match)) continue;
      auto next = static_cast<std::size_t>(inst.next);
      auto alt = static_cast<std::size_t>(inst.op == Op::Split ? inst.alt : inst.next);
      if (marks[next] || marks[alt]) {
        marks[i] = 1;
      } else if (next > i || alt > i) {
        missed.push_back(static_cast<int>(i));
      }
    }
    // The noted steps stay in written order; those from the first one that
    // can now be marked are passed again (and noted again if still missed).
    from = code.size();
    for (std::size_t k = 0; k < missed.size(); ++k) {
      const Instruction& inst = code[static_cast<std::size_t>(missed[k])];
      auto next = static_cast<std::size_t>(inst.next);
      auto alt = static_cast<std::size_t>(inst.op == Op::Split ? inst.alt : inst.next);
      if (marks[next] || marks[alt]) {
        from = static_cast<std::size_t>(missed[k]);
        missed.resize(k);
        break;
      }
    }
  }
}

// The keys that the Match steps reached from the start without a key take.
CharSet FirstKeys(const Program& program, std::vector<int>& stack, std::vector<bool>& seen) {
  CharSet keys;
  seen.assign(program.code.size(), false);
  stack.assign(1, program.start);
  while (!stack.empty()) {
    auto pc = static_cast<std::size_t>(stack.back());
    stack.pop_back();
    if (seen[pc] || !program.live[pc]) continue;
    seen[pc] = true;
    const Instruction& inst = program.code[pc];
    switch (inst.op) {
      case Op::Match:
        keys |= inst.chars;
        break;
      case Op::Accept:
      case Op::Fail:
        break;
      case Op::Split:
        stack.push_back(inst.alt);
        [[fallthrough]];
      default:
        stack.push_back(inst.next);
    }
  }
  return keys;
}

// The keys of the Match steps from where an Accept is reached without a
// key.
CharSet LastKeys(const Program& program, std::vector<char>& accepts, std::vector<int>& missed) {
  MarkReaching(program.code, true, accepts, missed);
  CharSet keys;
  for (const Instruction& inst : program.code) {
    if (inst.op == Op::Match && accepts[static_cast<std::size_t>(inst.next)]) keys |= inst.chars;
  }
  return keys;
}

// Completes the rule's program: its body ending in the accepting step, the
// steps that can still lead to a match, and the keys it can start and end
// with.
void CompleteProgram(Compiler& compiler, const Rule& rule) {
  Program& program = *compiler.program;
  int accept = compiler.Add({.op = Op::Accept});
  program.start = compiler.Body(rule, accept);
  MarkReaching(program.code, false, compiler.marks, compiler.stack);
  program.live.assign(compiler.marks.begin(), compiler.marks.end());
  program.firstKeys = FirstKeys(program, compiler.stack, compiler.seen);
  program.lastKeys = LastKeys(program, compiler.marks, compiler.stack);
}

}  // namespace

CompiledProgram CompileRule(const Rule& rule, const LabelResolver& resolve, ParsedMaps& parsed,
                            bool emptyMatches) {
  CompiledProgram result;
  Compiler compiler{result.program, resolve, parsed};
  compiler.emptyMatches = emptyMatches;
  CompleteProgram(compiler, rule);
  result.error = compiler.error;
  return result;
}

std::vector<RulePlace> PlacesTo(const Program& program, int place) {
  std::vector<RulePlace> chain;
  for (int at = place; at >= 0; at = program.places[static_cast<std::size_t>(at)].parent) {
    chain.insert(chain.begin(), program.places[static_cast<std::size_t>(at)].place);
  }
  return chain;
}

}  // namespace routelark::dialplan
