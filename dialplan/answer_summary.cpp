/*
 * Boils a dialing test or an inbound test down to one outcome, with the terminals reached or the
 * reason why none was. An outbound summary is settled in stages: a read error comes first, then
 * dialing that is still open, failed or was barred, and only a dialed number goes on to the route.
 * An inbound summary has no dialing stage and shares the same route step, each side passing its
 * own wording for a route without a matching rule. No state is kept between calls.
 */
#include "dialplan/answer_summary.h"

#include <array>

namespace routelark::dialplan {
namespace {

// Indexed by the outcome's value, so the names must stand in the order of the enumerators; the
// assertion below compares only the count.
constexpr std::array<std::string_view, 7> kOutcomeNames = {
    "reached", "failed", "barred", "no route", "rejected", "unreadable", "open"};
static_assert(kOutcomeNames.size() == std::size_t(Outcome::Open) + 1);

std::string Ordinal(std::size_t n) {
  // 11, 12 and 13 keep "th" in every hundred: 111 gives "111th", while 121 has 21 as its last two
  // digits and gives "121st".
  const std::size_t lastTwo = n % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

std::string Key(char key) { return std::string("\"") + key + "\""; }

// Why dialing ended without a rule: the key that no rule could take, or
// what ended the waiting.
std::string FailureReason(const OutboundTest& test) {
  for (std::size_t i = 0; i < test.steps.size(); ++i) {
    const DialStep& step = test.steps[i];
    if (!step.taken) continue;
    // The first taken step whose states are all MM, or that has no states, names the key.
    // Positions count from one, so i = 2 is reported as key 3.
    bool anyAlive = false;
    for (RuleState state : step.states) anyAlive |= state != RuleState::MM;
    if (!anyAlive) return "no rule takes key " + std::to_string(i + 1) + " (" + Key(step.key) + ")";
  }
  switch (test.dialed.cause) {
    case DialCause::HashKey: return "\"#\" ended dialing before any rule matched completely";
    case DialCause::Timer: return "the timer ran out before any rule matched completely";
    case DialCause::Key:
    case DialCause::None: break;
  }
  return "no rule of the digit map matches";
}

// Where the route sends the call, or that it takes or rejects it.
void FillRoute(AnswerSummary& summary, const RouteOutcome& route, std::string noRuleReason) {
  if (!route.matched) {
    summary.outcome = Outcome::NoRoute;
    summary.reason = std::move(noRuleReason);
    return;
  }
  // A matched rule without terminals is a rejection. The unmatched case has to be ruled out first,
  // and front() below relies on this return.
  if (route.terminals.empty()) {
    summary.outcome = Outcome::Rejected;
    summary.reason = "rejected by the route rule " + route.ruleText;
    return;
  }
  summary.outcome = Outcome::Reached;
  for (const RoutedTerminal& t : route.terminals) {
    if (!summary.where.empty()) summary.where += "; ";
    summary.where += t.name;
    if (!t.number.empty()) summary.where += " " + ShowNumber(t.number);
  }
  summary.terminal = route.terminals.front().target;
  // Replaces the dialed number set by SummarizeOutbound with the one sent to the first terminal,
  // even when that is empty.
  summary.number = route.terminals.front().number;
}

}  // namespace

std::string_view OutcomeName(Outcome outcome) { return kOutcomeNames[std::size_t(outcome)]; }

std::string AnswerSummary::Text() const {
  std::string text = outcome == Outcome::Reached ? where : reason;
  if (!unused.empty()) text += " (" + unused + ")";
  return text;
}

AnswerSummary SummarizeOutbound(const OutboundTest& test, std::string_view keys) {
  AnswerSummary summary;
  summary.choices = test.choices;
  if (test.error) {
    summary.outcome = Outcome::Unreadable;
    summary.reason = "cannot read " + test.error->Text();
    return summary;
  }
  summary.number = test.dialed.number;
  // Leftover keys are noted only once dialing ended in a number or a bar: with five keys and
  // keysUsed 3 the note reads "keys after the 3rd are not dialed".
  const bool ended = test.dialed.end == DialEnd::Dialed || test.dialed.end == DialEnd::Barred;
  if (ended && test.dialed.keysUsed < keys.size()) {
    summary.unused = test.dialed.keysUsed == 0
                         ? "no key is dialed"
                         : "keys after the " + Ordinal(test.dialed.keysUsed) + " are not dialed";
  }
  switch (test.dialed.end) {
    case DialEnd::Dialing:
      summary.outcome = Outcome::Open;
      summary.reason = "dialing has not ended";
      return summary;
    case DialEnd::Failed:
      summary.outcome = Outcome::Failed;
      summary.reason = FailureReason(test);
      return summary;
    case DialEnd::Barred:
      summary.outcome = Outcome::Barred;
      summary.reason = "barred by the rule " + test.dialed.ruleText;
      return summary;
    case DialEnd::Dialed:
      break;
  }
  FillRoute(summary, test.route, "no route rule takes " + ShowNumber(test.dialed.number));
  return summary;
}

AnswerSummary SummarizeInbound(const InboundTest& test) {
  AnswerSummary summary;
  summary.choices = test.choices;
  if (test.error) {
    summary.outcome = Outcome::Unreadable;
    summary.reason = "cannot read " + test.error->Text();
  } else {
    FillRoute(summary, test.route, "no rule of the inbound route takes the call");
  }
  return summary;
}

}  // namespace routelark::dialplan
