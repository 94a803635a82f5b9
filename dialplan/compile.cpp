// Builds programs back to front: every piece is compiled knowing where it
// continues, so no jumps need patching.
#include <algorithm>

#include "dialplan/program.h"

namespace routelark::dialplan {
namespace {

// Deep enough for any map a person writes; stops runaway expansion.
constexpr std::size_t kMaxNesting = 16;

// Each method takes `next`, the index of the step where a match goes on, and returns the index of
// its own entry step. Steps are named by index, not by pointer, because `code` moves as it grows.
// A fault still yields a valid entry, so compiling carries on after it.
struct Compiler {
  Program& program;
  const LabelResolver& resolve;
  ParsedMaps& parsedMaps;
  std::vector<std::string> open;  // labels being copied in, outermost first
  std::optional<CompileError> error;
  bool copy = true;
  ModelChoices inherited = 0;  // choices of the fixed map being copied in

  std::string Where() const { return open.empty() ? std::string() : open.back(); }

  int Add(Instruction inst) {
    inst.choices |= inherited;
    program.code.push_back(std::move(inst));
    return static_cast<int>(program.code.size()) - 1;
  }

  int Fail() {
    program.choices |= Choice::EmptyAlternative;
    return Add({.op = Op::Fail});
  }

  // Only the first fault is kept. The Fail step gives the caller an index to link to, so the
  // program stays well formed, but it must not be used without checking `error`.
  int Error(std::size_t position, std::string reason, bool loop = false) {
    if (!error) error = CompileError{Where(), SyntaxError{position, std::move(reason)}, loop};
    return Add({.op = Op::Fail});
  }

  int Sequence(const std::vector<Element>& elements, int next) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) next = Repeated(*it, next);
    return next;
  }

  // The Split is added before its body because a '.' body loops back to it; its two exits are
  // filled in afterwards. With `next` 0 and one class under '.', the Split is step 1 and the Match
  // step 2: 2 goes on to 1, and 1 goes to 2 or 0. Other repeat marks send the body straight to
  // `next`, so it is taken at most once.
  int Repeated(const Element& el, int next) {
    if (el.repeat == '\0') return Atom(el, next);
    int split = Add({.op = Op::Split});
    int body = Atom(el, el.repeat == '.' ? split : next);
    program.code[split].next = body;
    program.code[split].alt = next;
    return split;
  }

  int Atom(const Element& el, int next) {
    switch (el.kind) {
      case ElementKind::Literal:
        // Characters are added last to first: "91" with `next` 0 makes '1' step 1 and '9' step 2,
        // and the entry is 2.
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
        return Add({.op = Op::Tone, .next = next, .text = el.text,
                    .choices = Choice::SecondDialTone});
      case ElementKind::Replace: {
        ModelChoices caller = el.text.find("$1") != std::string::npos ? ModelChoices{Choice::CallerNumber} : 0u;
        int emit = Add({.op = Op::Emit, .next = next, .text = el.text, .choices = caller});
        bool saved = copy;
        // Turns copying off for the matched keys, in maps referenced from here too, since the Emit
        // step supplies the text instead. The old value is restored, not `true`, because this
        // element may itself lie inside another replacement.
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

  // Copies the named map's rules in at this place, so each reference gets steps of its own, while
  // the parsed text is shared by label. Loops are checked on the resolved label, not on the name
  // as written.
  int Reference(const Element& el, int next) {
    std::optional<MapSource> source = resolve(el.text, open.empty());
    if (!source) return Error(el.position, "undefined map '" + el.text + "'");
    std::string label(source->label);
    if (std::find(open.begin(), open.end(), label) != open.end()) {
      return Error(el.position, "reference loop through map '" + label + "'", true);
    }
    if (open.size() >= kMaxNesting) return Error(el.position, "maps nested too deeply");
    auto found = parsedMaps.find(label);
    if (found == parsedMaps.end()) found = parsedMaps.emplace(label, ParseDigitMap(source->text)).first;
    // This reference is held while nested references may add entries, so ParsedMaps must keep its
    // elements in place when it grows.
    const Parsed<DigitMap>& parsed = found->second;
    if (parsed.error) {
      // The fault lies in the referenced map's text, so it carries that label; Where() would still
      // name the map holding the reference.
      if (!error) error = CompileError{label, *parsed.error, false};
      return Add({.op = Op::Fail});
    }
    open.push_back(label);
    ModelChoices saved = inherited;
    inherited |= source->choices;
    int entry = Alternatives(parsed.value.rules, next);
    inherited = saved;
    open.pop_back();
    return entry;
  }

  int Body(const Rule& rule, int next) {
    if (rule.elements.empty()) return Fail();
    int entry = Sequence(rule.elements, next);
    // Placed ahead of the elements, so a thread passes Bar on entering the rule.
    if (rule.barred) entry = Add({.op = Op::Bar, .next = entry});
    return entry;
  }

  // Joins n rules with n - 1 Splits, all going on to the same `next`. For A, B, C the last Split
  // added chooses between A and an earlier Split, which chooses between B and C. The empty check
  // must come first, as `rules.size() - 1` would wrap around.
  int Alternatives(const std::vector<Rule>& rules, int next) {
    if (rules.empty()) return Fail();
    int entry = Body(rules.back(), next);
    for (std::size_t i = rules.size() - 1; i-- > 0;) {
      int first = Body(rules[i], next);
      entry = Add({.op = Op::Split, .next = first, .alt = entry});
    }
    return entry;
  }
};

// Finds the steps from which an Accept can be reached, by walking the links backwards from it.
// Accept and Fail lead nowhere, so their `next` is not read as an index.
std::vector<bool> LiveInstructions(const std::vector<Instruction>& code) {
  std::vector<std::vector<int>> from(code.size());
  std::vector<int> work;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const Instruction& inst = code[i];
    if (inst.op == Op::Accept) work.push_back(static_cast<int>(i));
    if (inst.op == Op::Accept || inst.op == Op::Fail) continue;
    from[static_cast<std::size_t>(inst.next)].push_back(static_cast<int>(i));
    if (inst.op == Op::Split) from[static_cast<std::size_t>(inst.alt)].push_back(static_cast<int>(i));
  }
  std::vector<bool> live(code.size(), false);
  for (int i : work) live[static_cast<std::size_t>(i)] = true;
  while (!work.empty()) {
    int i = work.back();
    work.pop_back();
    for (int j : from[static_cast<std::size_t>(i)]) {
      // A step is queued only when first marked, which ends the walk even where '.' makes a cycle.
      if (!live[static_cast<std::size_t>(j)]) {
        live[static_cast<std::size_t>(j)] = true;
        work.push_back(j);
      }
    }
  }
  return live;
}

}  // namespace

CompiledProgram CompileRule(const Rule& rule, const LabelResolver& resolve, ParsedMaps& parsed) {
  CompiledProgram result;
  Compiler compiler{result.program, resolve, parsed, {}, {}, true, 0};
  // Accept goes in first, as step 0, because the body needs to know where it ends. Liveness is
  // worked out last, once all steps and links exist.
  int accept = compiler.Add({.op = Op::Accept});
  result.program.start = compiler.Body(rule, accept);
  result.program.live = LiveInstructions(result.program.code);
  result.error = compiler.error;
  return result;
}

}  // namespace routelark::dialplan
