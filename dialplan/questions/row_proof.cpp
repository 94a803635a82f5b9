// SPDX-License-Identifier: Apache-2.0
#include "dialplan/questions/row_proof.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

#include "dialplan/checks/check_generation.h"
#include "dialplan/engine/rule_reach.h"
#include "dialplan/plans/from_generation.h"
#include "dialplan/questions/tester.h"
#include "generate/run.h"
#include "generate/workspace.h"
#include "model/route_tokens.h"
#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

// Tests the rule rows of one trunk by dialing an example number for each row on the phone ports
// that have the trunk ticked. RowTexts works out which user rule texts the rows change, on the
// trunk and on primary lines that reach it by an access code, and WithRowTexts puts those texts
// into a copy of the configuration. PrepareRowProofs generates the plan and prepares the dialers
// once; ProveRow then picks the example and Prove judges each port's answer. ProveRows does not
// write its rows into the configuration, so the plan it tests is the one the given configuration
// generates.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The literal text of elements that are all literals; nothing otherwise.
std::optional<std::string> LiteralText(const std::vector<Element>& elements) {
  std::string text;
  for (const Element& element : elements) {
    // A repeated literal has no single text, so it counts as not literal. An empty list gives an
    // empty string, not nothing.
    if (element.kind != ElementKind::Literal || element.repeat != '\0') return std::nullopt;
    text += element.text;
  }
  return text;
}

// The access code that a port's route strips before handing a number to
// `token`'s map: the route rule {(<code:>(Mtoken)):token}.
std::optional<std::string> AccessCode(std::string_view route, std::string_view token) {
  // For token "sp2", the route rule {(<**2:>(Msp2)):sp2} gives "**2". The first rule of that shape
  // wins, and a route that does not parse gives nothing.
  const Parsed<std::vector<OutboundRule>> parsed = ParseOutboundRoute(route);
  if (parsed.error) return std::nullopt;
  for (const OutboundRule& rule : parsed.value) {
    if (rule.terminals.size() != 1 || rule.terminals[0].token != token) continue;
    for (const Rule& callee : rule.callees) {
      const std::vector<Element>* elements = &callee.elements;
      // The parentheses around a callee parse as a group with one alternative, so one level is
      // unwrapped to get at the code and the map reference.
      if (elements->size() == 1 && (*elements)[0].kind == ElementKind::Group &&
          (*elements)[0].alternatives.size() == 1) {
        elements = &(*elements)[0].alternatives[0].elements;
      }
      // The replacement must put nothing in place of the code, and the reference must be to the
      // token's own map; otherwise the number would reach the trunk altered or through another
      // map.
      if (elements->size() != 2 || (*elements)[0].kind != ElementKind::Replace ||
          !(*elements)[0].text.empty() || (*elements)[1].kind != ElementKind::Ref ||
          (*elements)[1].text != token) {
        continue;
      }
      if (std::optional<std::string> code = LiteralText((*elements)[0].inner)) return code;
    }
  }
  return std::nullopt;
}

// Lower case, because the result is compared with the tokens in parsed routes and with a routed
// terminal's target.
std::string Token(int trunk) { return Lower(TrunkNames[static_cast<std::size_t>(trunk)]); }

std::string Name(int trunk) { return std::string(TrunkNames[static_cast<std::size_t>(trunk)]); }

std::string RuleText(const OutboundTest& test) {
  // Where the test names no setting for the winning rule, the rule's own text stands in.
  if (!test.rule.object.empty()) return test.rule.Text();
  return "`" + Shortened(test.dialed.ruleText) + "`";
}

// Where a test call went, in a few words.
std::string WentTo(const OutboundTest& test) {
  // The order matters: the route is looked at only after failed and barred dialing are ruled out,
  // and the first terminal is read only once the list is known not to be empty.
  if (test.dialed.end == DialEnd::Failed) {
    return "dialing fails" + (test.reasons.empty() ? "" : ": " + test.reasons.front());
  }
  if (test.dialed.end == DialEnd::Barred) return "is barred by " + RuleText(test);
  if (!test.route.matched) return "matches no route rule, after " + RuleText(test);
  if (test.route.terminals.empty()) return "is rejected by the route, after " + RuleText(test);
  const RoutedTerminal& to = test.route.terminals.front();
  return "goes to " + to.name + " as " + ShowNumber(to.number) + ", won by " + RuleText(test);
}

bool AtOnce(const OutboundTest& test) {
  // A timer of zero seconds counts as no wait, the same as a key that ends dialing.
  return test.dialed.cause == DialCause::Key ||
         (test.dialed.cause == DialCause::Timer && test.dialed.timerSeconds == 0);
}

// `code` is dialed before the example where the port reaches the trunk
// only through its access code and the row writes no rule that takes it there.
PortProof Prove(const PreparedDialer& dialer, const std::string& port, int trunk,
                const RuleRow& row, const std::string& example, const std::string& code) {
  PortProof proof;
  proof.port = port;
  const std::string head = port + ": ";
  if (example.empty()) {
    proof.text = head + "the rule matches no number of up to 32 keys";
    return proof;
  }
  const OutboundTest test = TestOutbound(dialer, code + example);
  const std::string shown = Shortened(code + example);
  if (test.error) {
    proof.text = head + "the plan does not read: " + test.error->Text();
    return proof;
  }
  // The expectation comes from the example without the code. With code "**2" and example
  // "18005550123", "**218005550123" is dialed, but the trunk must receive the number expected for
  // "18005550123".
  const std::optional<RowExpectation> expected = ExpectationOf(row, example);
  if (!expected) {
    // A rule as written means what it says: it must be the rule that decides.
    const std::string setting = Name(trunk) + " User Rules";
    // Both the setting and the text must agree, so an equal rule in another setting does not
    // count.
    proof.ok = test.rule.object == setting && test.rule.text == row.text;
    proof.text = head + shown + " " + WentTo(test);
    return proof;
  }
  if (expected->barred) {
    proof.ok = test.dialed.end == DialEnd::Barred;
    proof.text = head + shown + (proof.ok ? " is barred" : " is not barred: it " + WentTo(test));
    return proof;
  }
  const bool placed =
      test.dialed.end == DialEnd::Dialed && test.route.matched && !test.route.terminals.empty();
  // Only the first terminal is judged; a trunk further down a forking route does not prove the
  // row.
  const RoutedTerminal* to = placed ? &test.route.terminals.front() : nullptr;
  if (!to || to->target != Token(trunk) || to->number != expected->number) {
    proof.text = head + "" + shown + " " + WentTo(test);
    return proof;
  }
  // The right trunk and number are not enough for a row that promises to dial at once: if a timer
  // of 2 seconds ended dialing, the port fails with "waits 2 s".
  if (expected->atOnce && !AtOnce(test)) {
    proof.text = head + "" + shown + " waits " + std::to_string(test.dialed.timerSeconds) +
                 " s for more keys before " + RuleText(test) + " takes it";
    return proof;
  }
  proof.ok = true;
  proof.text = head + shown + " goes over " + Name(trunk) + " as " + ShowNumber(to->number) +
               (AtOnce(test) ? ", at once" : "");
  return proof;
}

}  // namespace

std::map<int, std::string> RowTexts(const Configuration& config, int trunk,
                                    const std::vector<RuleRow>& rows) {
  std::map<int, std::string> texts;
  // Records only texts that differ from the configuration, so an empty map means that nothing
  // would change.
  auto set = [&](int t, std::string text) {
    if (text != config.trunkString(t, TrunkString::UserRules)) texts[t] = std::move(text);
  };
  set(trunk, WriteRows(rows));
  // Generated from the configuration before the new texts are in it; the plan serves only to read
  // access codes from the ports' routes.
  const GenerationWorkspace ws = RunGeneration(config);
  const DialPlan plan = DialPlanFromGeneration(config, ws);
  // Per primary line: the codes that reach `trunk` from its ports.
  std::map<int, std::set<std::string>> codes;
  for (int p = 0; p < PortCountOf(config.DeviceModel); ++p) {
    if (config.portFlag(p, trunk) != 1) continue;
    const int primary = TrunkIndexOf(config.portString(p, PortString::PrimaryLine));
    // Ports whose primary line is the trunk itself need no code, and a primary line that is not a
    // valid trunk index has no user rules to extend.
    if (primary == trunk || primary < 0 || primary >= kTrunkCount) continue;
    const Dialer* dialer = FindDialer(plan, PortNames[static_cast<std::size_t>(p)]);
    if (!dialer) continue;
    if (std::optional<std::string> code = AccessCode(dialer->outboundRoute, Token(trunk))) {
      // A set, so ports that share a primary line and a code add its partner rules once.
      codes[primary].insert(*code);
    }
  }
  for (const auto& [primary, reaching] : codes) {
    std::vector<std::string> kept;
    for (std::string& rule : SplitRules(config.trunkString(primary, TrunkString::UserRules))) {
      bool partner = false;
      // Existing rules that start with "<:code>", such as "<:**2>" for code "**2", are taken as
      // partners from an earlier write and dropped. Those the rows still call for are added again
      // below, so a deleted row leaves no partner behind, but a rule typed by hand with that
      // prefix goes too.
      for (const std::string& code : reaching)
        partner = partner || rule.starts_with("<:" + code + ">");
      if (!partner) kept.push_back(std::move(rule));
    }
    for (const std::string& code : reaching) {
      for (const RuleRow& row : rows) {
        std::optional<std::string> rule = PartnerRule(row, code);
        // Partners follow the rules that were kept, whose order is unchanged, and a rule already
        // present is not added twice.
        if (rule && std::find(kept.begin(), kept.end(), *rule) == kept.end()) kept.push_back(*rule);
      }
    }
    std::string text;
    for (const std::string& rule : kept) text += (text.empty() ? "" : "|") + rule;
    set(primary, std::move(text));
  }
  return texts;
}

Configuration WithRowTexts(const Configuration& config, const std::map<int, std::string>& texts) {
  Configuration written = config;
  for (const auto& [trunk, text] : texts) {
    written.trunkString(trunk, TrunkString::UserRules) = text;
    // An empty text clears the rules but leaves the enable flag as it was.
    if (!text.empty()) written.trunkFlag(trunk, TrunkFlag::UserRulesEnable) = 1;
  }
  return written;
}

RowProver PrepareRowProofs(const Configuration& config, int trunk) {
  RowProver prover;
  prover.trunk = trunk;
  std::vector<int> ports;
  for (int p = 0; p < PortCountOf(config.DeviceModel); ++p) {
    if (config.portFlag(p, trunk) == 1) ports.push_back(p);
  }
  // A prover with a fault has no plan and no ports; ProveRow checks for this before it uses
  // either.
  if (ports.empty()) {
    prover.fault = Name(trunk) + " is not ticked on any phone port";
    return prover;
  }
  const GenerationWorkspace ws = RunGeneration(config);
  const std::vector<PlanError> errors = CheckGeneration(config, ws);
  if (!errors.empty()) {
    prover.fault = "The plan does not read: " + errors.front().Text();
    return prover;
  }
  prover.plan = std::make_shared<DialPlan>(DialPlanFromGeneration(config, ws));
  ParsedMaps parsed;
  // Reserved in full so that adding a port never moves the earlier ones, whose dialer addresses
  // are passed to PrepareDialer.
  prover.ports.reserve(ports.size());
  for (int p : ports) {
    RowProver::Port port;
    port.name = std::string(PortNames[static_cast<std::size_t>(p)]);
    port.dialer =
        PrepareDialer(*prover.plan, port.name,
                      prover.ports.empty() ? nullptr : &prover.ports.back().dialer, &parsed);
    // Where the trunk is not the primary line, the keys that reach it.
    const int primary = TrunkIndexOf(config.portString(p, PortString::PrimaryLine));
    if (const Dialer* dialer = FindDialer(*prover.plan, port.name); primary != trunk && dialer) {
      // Without a recognized access code the code is empty, and the example is dialed as it
      // stands.
      port.code = AccessCode(dialer->outboundRoute, Token(trunk)).value_or("");
    }
    prover.ports.push_back(std::move(port));
  }
  return prover;
}

RowProof ProveRow(const RowProver& prover, const RuleRow& row) {
  RowProof proof;
  proof.example = ExampleOf(row);
  if (!prover.fault.empty() || !prover.plan) {
    // One entry without a port name carries the fault in place of the per-port results.
    proof.ports.push_back({"", false, prover.fault});
    return proof;
  }
  if (row.kind == RowKind::AsWritten && proof.example.empty()) {
    // A rule as written is tried with the shortest number it matches.
    const Dialer* first = FindDialer(*prover.plan, prover.ports.front().name);
    // The row's text is compiled alone as a map, with references resolved as for the first port.
    // If it does not compile or matches nothing, the example stays empty and Prove reports that.
    const CompiledMap own = CompileDigitMap("(" + row.text + ")", ResolverFor(*prover.plan, first));
    if (!own.error && !own.rules.empty()) {
      if (std::optional<std::string> match = ShortestMatch(own.rules.front()))
        proof.example = *match;
    }
  }
  // Asked with an empty code only to learn whether the row writes a partner rule on the primary
  // line. Such a row is dialed bare, since its partner has to bring the number to the trunk:
  // "18005550123" rather than "**218005550123".
  const bool partnered = PartnerRule(row, "").has_value();
  for (const RowProver::Port& port : prover.ports) {
    proof.ports.push_back(Prove(port.dialer, port.name, prover.trunk, row, proof.example,
                                partnered ? std::string() : port.code));
  }
  return proof;
}

std::vector<RowProof> ProveRows(const Configuration& config, int trunk,
                                const std::vector<RuleRow>& rows) {
  // Prepared once for all rows, since generating and checking the plan does not depend on the row.
  const RowProver prover = PrepareRowProofs(config, trunk);
  std::vector<RowProof> proofs;
  for (const RuleRow& row : rows) proofs.push_back(ProveRow(prover, row));
  return proofs;
}

}  // namespace routelark::dialplan
