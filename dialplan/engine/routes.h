// SPDX-License-Identifier: Apache-2.0
// Call routes: which rule takes a number (outbound) or a caller and a
// called number (inbound), and which terminals the call goes to. Rules are
// tried from left to right and the first that matches wins; so are the
// patterns within a rule.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/map_source.h"
#include "dialplan/engine/program.h"
#include "dialplan/engine/syntax.h"
#include "dialplan/engine/threads.h"

namespace routelark::dialplan {

// A rule's patterns, in written order; the ways through the referenced
// maps and nested lists of each are tried in written order too.
struct CompiledPatterns {
  std::vector<Program> programs;
  std::vector<std::string> texts;  // the patterns as written
};

struct CompiledOutboundRule {
  std::string text;
  bool hasCallees = false;
  CompiledPatterns callees;
  std::vector<Terminal> terminals;
};

struct CompiledPeering {
  CompiledPatterns callers;
  bool hasCallees = false;
  CompiledPatterns callees;
};

struct CompiledInboundRule {
  std::string text;
  std::vector<CompiledPeering> peerings;
  std::vector<Terminal> terminals;
};

struct CompiledOutboundRoute {
  // Shared with the routes that took them over (see CompileOutboundRoute).
  std::vector<std::shared_ptr<const CompiledOutboundRule>> rules;
  std::optional<CompileError> error;
};

struct CompiledInboundRoute {
  std::vector<CompiledInboundRule> rules;
  std::optional<CompileError> error;
};

// `parsed` as for CompileDigitMap. `alike`, a route compiled without fault
// from a text whose labels resolve alike: its rules written as this
// text's are taken over instead of compiled again. `read`, when given,
// receives the rules as ParseOutboundRoute reads them.
CompiledOutboundRoute CompileOutboundRoute(std::string_view text, const LabelResolver& resolve,
                                           ParsedMaps* parsed = nullptr,
                                           const CompiledOutboundRoute* alike = nullptr,
                                           std::vector<OutboundRule>* read = nullptr);
CompiledInboundRoute CompileInboundRoute(std::string_view text, const LabelResolver& resolve);

struct RoutedTerminal {
  std::string token;    // as written: "sp1", "pli", "ph"
  std::string target;   // "pli" replaced by the primary line's token
  std::string name;     // "SP1 Service", "PSTN Line"
  std::string number;   // the number it receives
  bool absent = false;  // a phone port that the plan does not have
};

struct RouteOutcome {
  bool matched = false;
  int rule = -1;
  std::string ruleText;
  std::string pattern;             // the callee pattern that matched ("" when the rule has none)
  std::vector<RulePlace> through;  // the referenced rules that pattern matched through
  std::string number;              // the number after that pattern's replacements
  std::vector<RoutedTerminal> terminals;  // empty in a matched rule: rejected, or barred
  // The pattern matched through a barring rule: the call is blocked.
  bool barred = false;
  ModelChoices choices = 0;
};

// Whether the route sends the call to a terminal that is there.
bool RingsSomething(const RouteOutcome& route);

// The first callee pattern of a rule that matched a number, as routing
// found it.
struct PatternMatch {
  std::string text;
  std::string number;
  std::vector<RulePlace> through;
  ModelChoices choices = 0;
  int index = 0;  // of the pattern within its rule
  bool barred = false;
};

// What the rules of outbound routes made of the numbers tried on them.
// Routes that took over one another's rules (see CompileOutboundRoute)
// and share a memo try such a rule on a number once. It names the rules
// it holds, so it must not outlive their routes.
struct RouteMemo {
  struct Tried {
    const CompiledOutboundRule* rule = nullptr;
    std::string number;
    std::optional<PatternMatch> match;
  };
  std::vector<Tried> tried;
  ThreadScratch scratch;  // the buffers of matching, kept for the next number
};

// `primaryLine` is the token "pli" stands for.
RouteOutcome RouteOutbound(const CompiledOutboundRoute& route, std::string_view number,
                           std::string_view primaryLine, RouteMemo* memo = nullptr);
RouteOutcome RouteInbound(const CompiledInboundRoute& route, std::string_view caller,
                          std::string_view called);

}  // namespace routelark::dialplan
