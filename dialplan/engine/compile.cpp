// Builds programs back to front: every piece is compiled knowing where it
// continues, so no jumps need patching.
#include <algorithm>
#include <span>

#include "dialplan/engine/program.h"

namespace routelark::dialplan {
namespace {

// Deep enough for any map a person writes; stops runaway expansion.
constexpr std::size_t kMaxNesting = 16;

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

  // Taking one way: at every list that is not repeated, `picks` says which
  // of its rules to take (the first beyond its end); `taken` and `sizes`
  // record the picks made and how many rules each list had.
  bool splitWays = false;
  const std::vector<std::size_t>* picks = nullptr;
  std::vector<std::size_t> taken{};
  std::vector<std::size_t> sizes{};
  // Where each pick stands in written order: the element indices leading
  // to it. Compiling runs back to front, so picks come in another order.
  std::vector<int> where{};
  // The element indices of every pick, one after the other.
  std::vector<int> pickedAt{};
  std::vector<std::size_t> pickedAtEnd{};
  int repeated = 0;  // inside a repeated element lists stay whole
  struct Place {
    RulePlace place;
    int parent = -1;
    int depth = 0;
  };
  std::vector<Place> places{};
  int openPlace = -1;
  // Reused while finishing a program.
  std::vector<int> stack{};
  std::vector<bool> seen{};
  std::vector<char> marks{};

  // Ready for the next way, into `into`; the buffers keep their room.
  void Restart(Program& into) {
    program = &into;
    error.reset();
    taken.clear();
    sizes.clear();
    pickedAt.clear();
    pickedAtEnd.clear();
    places.clear();
    openPlace = -1;
  }

  std::string Where() const { return open.empty() ? std::string() : open.back(); }

  int Add(Instruction inst) {
    inst.choices |= inherited;
    program->code.push_back(std::move(inst));
    return static_cast<int>(program->code.size()) - 1;
  }

  // An empty map or alternative.
  int Empty(int next) {
    program->choices |= Choice::EmptyAlternative;
    return emptyMatches ? next : Add({.op = Op::Fail});
  }

  bool Splitting() const { return splitWays && repeated == 0; }

  std::size_t Pick(std::size_t count) {
    std::size_t pick = taken.size() < picks->size() ? (*picks)[taken.size()] : 0;
    taken.push_back(pick);
    sizes.push_back(count);
    pickedAt.insert(pickedAt.end(), where.begin(), where.end());
    pickedAtEnd.push_back(pickedAt.size());
    return pick;
  }

  int Error(std::size_t position, std::string reason, bool loop = false) {
    if (!error) error = CompileError{Where(), SyntaxError{position, std::move(reason)}, loop};
    return Add({.op = Op::Fail});
  }

  int Sequence(const std::vector<Element>& elements, int next) {
    for (std::size_t i = elements.size(); i-- > 0;) {
      where.push_back(static_cast<int>(i));
      next = Repeated(elements[i], next);
      where.pop_back();
    }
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
          next = Add({.op = Op::Match, .next = next, .chars = one, .literal = true, .copy = copy});
        }
        return next;
      case ElementKind::Class:
        return Add({.op = Op::Match, .next = next, .chars = el.chars, .copy = copy});
      case ElementKind::Timer:
        return Add({.op = Op::Timer, .next = next, .seconds = el.seconds});
      case ElementKind::Tone:
        return Add(
            {.op = Op::Tone, .next = next, .text = el.text, .choices = Choice::SecondDialTone});
      case ElementKind::Replace: {
        ModelChoices caller =
            el.text.find("$1") != std::string::npos ? ModelChoices{Choice::CallerNumber} : 0u;
        int emit = Add({.op = Op::Emit, .next = next, .text = el.text, .choices = caller});
        bool saved = copy;
        copy = false;
        int entry = Sequence(el.inner, emit);
        copy = saved;
        return entry;
      }
      case ElementKind::Ref:
        return Reference(el, next);
      case ElementKind::Group:
        if (Splitting() && !el.alternatives.empty()) {
          return Body(el.alternatives[Pick(el.alternatives.size())], next);
        }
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
    auto found = parsedMaps.find(label);
    if (found == parsedMaps.end())
      found = parsedMaps.emplace(label, ParseDigitMap(source->text)).first;
    const Parsed<DigitMap>& parsed = found->second;
    if (parsed.error) {
      if (!error) error = CompileError{label, *parsed.error, false};
      return Add({.op = Op::Fail});
    }
    open.push_back(label);
    ModelChoices saved = inherited;
    inherited |= source->choices;
    int entry = 0;
    const std::vector<Rule>& rules = parsed.value.rules;
    if (Splitting() && !rules.empty()) {
      const Rule& rule = rules[Pick(rules.size())];
      int parent = openPlace;
      int depth = parent < 0 ? 1 : places[static_cast<std::size_t>(parent)].depth + 1;
      places.push_back({{label, rule.position, rule.end,
                         std::string(source->text.substr(rule.position, rule.end - rule.position))},
                        parent,
                        depth});
      openPlace = static_cast<int>(places.size()) - 1;
      entry = Body(rule, next);
      openPlace = parent;
    } else {
      entry = Alternatives(rules, next);
    }
    inherited = saved;
    open.pop_back();
    return entry;
  }

  int Body(const Rule& rule, int next) {
    if (rule.elements.empty()) return Empty(next);
    int entry = Sequence(rule.elements, next);
    if (rule.barred) entry = Add({.op = Op::Bar, .next = entry});
    return entry;
  }

  int Alternatives(const std::vector<Rule>& rules, int next) {
    if (rules.empty()) return Empty(next);
    int entry = Body(rules.back(), next);
    for (std::size_t i = rules.size() - 1; i-- > 0;) {
      int first = Body(rules[i], next);
      entry = Add({.op = Op::Split, .next = first, .alt = entry});
    }
    return entry;
  }
};

// Marks the steps that can reach an Accept (with `keyless`, without taking
// a key on the way): the least solution of "an Accept, or a step that goes
// on to a marked one". Steps mostly go on to steps compiled before them, so
// one pass in written order settles it; another is needed only when a step
// that goes on to one compiled after it stayed unmarked and something changed.
void MarkReaching(const std::vector<Instruction>& code, bool keyless, std::vector<char>& marks) {
  marks.assign(code.size(), 0);
  for (bool again = true; again;) {
    bool changed = false;
    bool missed = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
      if (marks[i]) continue;
      const Instruction& inst = code[i];
      if (inst.op == Op::Accept) {
        marks[i] = 1;
        changed = true;
        continue;
      }
      if (inst.op == Op::Fail || (keyless && inst.op == Op::Match)) continue;
      auto next = static_cast<std::size_t>(inst.next);
      auto alt = static_cast<std::size_t>(inst.op == Op::Split ? inst.alt : inst.next);
      if (marks[next] || marks[alt]) {
        marks[i] = 1;
        changed = true;
      } else if (next > i || alt > i) {
        missed = true;
      }
    }
    again = changed && missed;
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
CharSet LastKeys(const Program& program, std::vector<char>& accepts) {
  MarkReaching(program.code, true, accepts);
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
  MarkReaching(program.code, false, compiler.marks);
  program.live.assign(compiler.marks.begin(), compiler.marks.end());
  program.firstKeys = FirstKeys(program, compiler.stack, compiler.seen);
  program.lastKeys = LastKeys(program, compiler.marks);
}

// The deepest referenced rule of a way and the rules that lead to it; of
// two equally deep, the one written first (compiled last).
std::vector<RulePlace> Chain(const std::vector<Compiler::Place>& places) {
  int deepest = -1;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (deepest < 0 || places[i].depth >= places[static_cast<std::size_t>(deepest)].depth) {
      deepest = static_cast<int>(i);
    }
  }
  std::vector<RulePlace> chain;
  for (int at = deepest; at >= 0; at = places[static_cast<std::size_t>(at)].parent) {
    chain.insert(chain.begin(), places[static_cast<std::size_t>(at)].place);
  }
  return chain;
}

// The picks of a way in written order: sorted by the element indices that
// lead to each.
std::vector<std::size_t> WrittenOrder(const Compiler& compiler) {
  const std::vector<std::size_t>& taken = compiler.taken;
  auto path = [&compiler](std::size_t i) {
    const std::size_t from = i == 0 ? 0 : compiler.pickedAtEnd[i - 1];
    return std::span<const int>(compiler.pickedAt.data() + from, compiler.pickedAtEnd[i] - from);
  };
  std::vector<std::size_t> order(taken.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    std::span<const int> pa = path(a), pb = path(b);
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
  });
  std::vector<std::size_t> key;
  key.reserve(order.size());
  for (std::size_t i : order) key.push_back(taken[i]);
  return key;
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

CompiledWays CompileRuleWays(const Rule& rule, const LabelResolver& resolve, ParsedMaps& parsed,
                             bool emptyMatches) {
  CompiledWays result;
  std::vector<std::size_t> picks;
  std::vector<std::vector<std::size_t>> keys;  // per way: its picks in written order
  RuleWay first;
  Compiler compiler{first.program, resolve, parsed};
  compiler.emptyMatches = emptyMatches;
  compiler.splitWays = true;
  compiler.picks = &picks;
  for (std::size_t room = 0;;) {
    RuleWay way;
    way.program.code.reserve(room);
    compiler.Restart(way.program);
    CompleteProgram(compiler, rule);
    room = way.program.code.size();
    if (compiler.error && !result.error) result.error = compiler.error;
    way.through = Chain(compiler.places);
    result.ways.push_back(std::move(way));
    keys.push_back(WrittenOrder(compiler));
    if (result.ways.size() > kMaxWaysPerRule) {
      CompiledProgram whole = CompileRule(rule, resolve, parsed, emptyMatches);
      result.ways.assign(1, RuleWay{std::move(whole.program), {}});
      return result;
    }
    // The next way: the last pick that has a rule after it moves on, the
    // picks after it start again from the first rule.
    picks = compiler.taken;
    while (!picks.empty() && picks.back() + 1 >= compiler.sizes[picks.size() - 1]) picks.pop_back();
    if (picks.empty()) break;
    ++picks.back();
  }
  std::vector<std::size_t> order(result.ways.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<RuleWay> sorted;
  sorted.reserve(order.size());
  for (std::size_t i : order) sorted.push_back(std::move(result.ways[i]));
  result.ways = std::move(sorted);
  return result;
}

}  // namespace routelark::dialplan
