// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/routes.h"

#include <algorithm>

#include "model/route_tokens.h"

#include "dialplan/engine/threads.h"

namespace routelark::dialplan {
namespace {

// Appends one program and one text per rule, in rule order, so index i in either list means rule
// i; MatchFirst relies on this when it pairs a program with its text. Rule positions are offsets
// into `text`, which must therefore be the whole route text the rules were parsed from.
CompiledPatterns CompilePatterns(std::string_view text, const std::vector<Rule>& rules,
                                 const LabelResolver& resolve, ParsedMaps& maps,
                                 std::optional<CompileError>& error) {
  CompiledPatterns out;
  for (const Rule& rule : rules) {
    CompiledProgram compiled = CompileRule(rule, resolve, maps);
    // Callers pass the same `error` for several lists, so the first failure in compile order is
    // the one kept, and compiling goes on after it.
    if (compiled.error && !error) error = compiled.error;
    out.programs.push_back(std::move(compiled.program));
    out.texts.emplace_back(text.substr(rule.position, rule.end - rule.position));
  }
  return out;
}

// The first pattern that matches the whole number, by its first way that
// does. The number it writes rests on "first of equal" when a later way, or
// a later thread of the same way, writes another; only where two threads
// that differ met can the later reading write another.
std::optional<PatternMatch> MatchFirst(const CompiledPatterns& patterns, std::string_view number,
                                       ThreadScratch& scratch) {
  for (std::size_t i = 0; i < patterns.programs.size(); ++i) {
    const Program& program = patterns.programs[i];
    WholeReadings readings = MatchReadings(program, number, scratch);
    // A pattern that does not match the whole number gives way to the next. A barred match is
    // still returned below, so a barring pattern also stops the search, and the caller has to
    // check `barred`.
    if (!readings.first) continue;
    const Thread& t = *readings.first;
    PatternMatch m{patterns.texts[i],           t.number.Text(),     PlacesTo(program, t.place),
                   t.choices | program.choices, static_cast<int>(i), t.barred};
    // Two readings that write the same number leave no doubt about the result, so the choice is
    // noted just when the numbers differ.
    if (readings.later && readings.later->View() != m.number) {
      m.choices |= Choice::FirstOfEqualRules;
    }
    return m;
  }
  return std::nullopt;
}

// MatchFirst of an outbound rule's callees, once per memo for a rule and
// a number.
std::optional<PatternMatch> MatchCallees(const CompiledOutboundRule& rule, std::string_view number,
                                         ThreadScratch& scratch, RouteMemo* memo) {
  if (!memo) return MatchFirst(rule.callees, number, scratch);
  for (const RouteMemo::Tried& tried : memo->tried) {
    // Rules are told apart by address, so a memo must not outlive the rules it has seen. Routes
    // that share a compiled rule also share its entries.
    if (tried.rule == &rule && tried.number == number) return tried.match;
  }
  std::optional<PatternMatch> match = MatchFirst(rule.callees, number, scratch);
  // A failed match is stored too, as an empty optional, so a repeated miss costs no new matching.
  // The number is copied because the view belongs to the caller.
  memo->tried.push_back({&rule, std::string(number), match});
  return match;
}

// `to` is exclusive: from 4 to 9 gives five characters.
std::string Text(std::string_view route, std::size_t from, std::size_t to) {
  return std::string(route.substr(from, to - from));
}

// Reads `out.number` for terminals without a number of their own, so the caller must set it first.
void Ring(RouteOutcome& out, const std::vector<Terminal>& terminals, std::string_view primaryLine) {
  for (const Terminal& t : terminals) {
    RoutedTerminal rung;
    rung.token = t.token;
    // "pli" becomes the primary line when one is given, while `token` keeps what the rule says.
    // With an empty primary line the target stays "pli".
    rung.target = t.token == "pli" && !primaryLine.empty() ? std::string(primaryLine) : t.token;
    rung.name = DisplayName(rung.target);
    rung.number = t.hasNumber ? t.number : out.number;
    out.terminals.push_back(std::move(rung));
  }
}

}  // namespace

// Rules whose text is identical in `alike` are shared rather than compiled again. Text is all that
// is compared, so `alike` must have been compiled with labels that resolve the same way.
CompiledOutboundRoute CompileOutboundRoute(std::string_view text, const LabelResolver& resolve,
                                           ParsedMaps* parsed, const CompiledOutboundRoute* alike,
                                           std::vector<OutboundRule>* read) {
  CompiledOutboundRoute route;
  auto rules = ParseOutboundRoute(text);
  if (rules.error) {
    route.error = CompileError{"", *rules.error, false};
    if (read) *read = std::move(rules.value);
    return route;
  }
  // The error is held per route, not per rule; reusing a rule from a failed route could carry over
  // a broken program without its error.
  if (alike && alike->error) alike = nullptr;
  ParsedMaps own;
  ParsedMaps& maps = parsed ? *parsed : own;
  for (const OutboundRule& rule : rules.value) {
    std::string written = Text(text, rule.position, rule.end);
    std::shared_ptr<const CompiledOutboundRule> same;
    for (std::size_t r = 0; alike && !same && r < alike->rules.size(); ++r) {
      if (alike->rules[r]->text == written) same = alike->rules[r];
    }
    if (same) {
      route.rules.push_back(std::move(same));
      continue;
    }
    auto compiled = std::make_shared<CompiledOutboundRule>();
    compiled->text = std::move(written);
    compiled->hasCallees = rule.hasCallees;
    compiled->callees = CompilePatterns(text, rule.callees, resolve, maps, route.error);
    compiled->terminals = rule.terminals;
    route.rules.push_back(std::move(compiled));
  }
  // Moved out last, since the loop above still reads the parsed rules.
  if (read) *read = std::move(rules.value);
  return route;
}

CompiledInboundRoute CompileInboundRoute(std::string_view text, const LabelResolver& resolve) {
  CompiledInboundRoute route;
  auto parsed = ParseInboundRoute(text);
  if (parsed.error) {
    route.error = CompileError{"", *parsed.error, false};
    return route;
  }
  ParsedMaps maps;
  for (const InboundRule& rule : parsed.value) {
    CompiledInboundRule compiled;
    compiled.text = Text(text, rule.position, rule.end);
    for (const Peering& peering : rule.peerings) {
      CompiledPeering cp;
      cp.callers = CompilePatterns(text, peering.callers, resolve, maps, route.error);
      cp.hasCallees = peering.hasCallees;
      // Compiled after the callers into the same `route.error`, so a caller pattern's error wins
      // over a callee pattern's in one peering.
      cp.callees = CompilePatterns(text, peering.callees, resolve, maps, route.error);
      compiled.peerings.push_back(std::move(cp));
    }
    compiled.terminals = rule.terminals;
    route.rules.push_back(std::move(compiled));
  }
  return route;
}

// A matched route with an empty terminal list gives false, as does one whose terminals are all
// absent.
bool RingsSomething(const RouteOutcome& route) {
  return route.matched && !route.barred &&
         std::any_of(route.terminals.begin(), route.terminals.end(),
                     [](const RoutedTerminal& t) { return !t.absent; });
}

// Tries the rules in order and stops at the first match; with none, `matched` stays as
// RouteOutcome starts it and no terminals are added.
RouteOutcome RouteOutbound(const CompiledOutboundRoute& route, std::string_view number,
                           std::string_view primaryLine, RouteMemo* memo) {
  RouteOutcome out;
  ThreadScratch own;
  // The memo's scratch is reused across calls and written to while matching, so one memo must not
  // serve two calls at the same time.
  ThreadScratch& scratch = memo ? memo->scratch : own;
  for (std::size_t r = 0; r < route.rules.size() && !out.matched; ++r) {
    const CompiledOutboundRule& rule = *route.rules[r];
    // A rule without callees takes any number unchanged, so rules after it are never tried.
    if (!rule.hasCallees) {
      out.matched = true;
      out.number = std::string(number);
      out.choices |= Choice::OutboundCatchAll;
    } else if (std::optional<PatternMatch> m = MatchCallees(rule, number, scratch, memo)) {
      out.matched = true;
      out.pattern = m->text;
      out.through = m->through;
      out.number = m->number;
      out.choices |= m->choices;
      out.barred = m->barred;
    } else {
      continue;
    }
    out.rule = static_cast<int>(r);
    out.ruleText = rule.text;
    // A barred number keeps its rule and pattern in the outcome, but gets no terminals.
    if (out.barred) break;
    if (rule.terminals.size() > 1) out.choices |= Choice::SeveralTerminals;
    Ring(out, rule.terminals, primaryLine);
  }
  return out;
}

// Caller and called number must match within the same peering: if the caller fits peering 0 and
// the called number fits just peering 1, the rule matches only if peering 1 accepts the caller as
// well.
RouteOutcome RouteInbound(const CompiledInboundRoute& route, std::string_view caller,
                          std::string_view called) {
  RouteOutcome out;
  ThreadScratch scratch;
  for (std::size_t r = 0; r < route.rules.size() && !out.matched; ++r) {
    const CompiledInboundRule& rule = route.rules[r];
    // With no peerings the rule takes any call, and the loop below runs zero times.
    if (rule.peerings.empty()) {
      out.matched = true;
      out.number = std::string(called);
    }
    for (std::size_t p = 0; p < rule.peerings.size(); ++p) {
      const CompiledPeering& peering = rule.peerings[p];
      std::optional<PatternMatch> from = MatchFirst(peering.callers, caller, scratch);
      if (!from) continue;
      std::optional<PatternMatch> to;
      if (peering.hasCallees) {
        to = MatchFirst(peering.callees, called, scratch);
        if (!to) continue;
      }
      out.matched = true;
      // The callee pattern is reported when there is one, otherwise the caller pattern. The number
      // a caller pattern writes is not used: without callees the called number goes on unchanged.
      out.pattern = to ? to->text : from->text;
      out.through = to ? to->through : from->through;
      out.number = to ? to->number : std::string(called);
      out.choices |= from->choices | (to ? to->choices : 0u);
      // Either side can bar the call.
      out.barred = from->barred || (to && to->barred);
      // Read as its first peering alone, the rule would not have matched.
      if (p > 0) out.choices |= Choice::PeeringList;
      break;
    }
    if (!out.matched) continue;
    out.rule = static_cast<int>(r);
    out.ruleText = rule.text;
    // No primary line is passed, so "pli" remains the target here.
    if (!out.barred) Ring(out, rule.terminals, "");
  }
  return out;
}

}  // namespace routelark::dialplan
