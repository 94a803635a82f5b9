// SPDX-License-Identifier: Apache-2.0
#include "dialplan/questions/answer_summary.h"

#include <algorithm>
#include <array>

#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

// Condenses a tester's outbound or inbound result into an AnswerSummary: one outcome, the
// terminals the call reaches, and sentences on why it goes nowhere. Both Summarize functions
// settle an unreadable plan first, and the outbound one then settles calls whose dialing did not
// end as Dialed. What is left goes through FillRoute, which judges the route the same way for both
// directions. The sentence that decides an outcome is put in front of the tester's own reasons,
// because Text() joins them in order.
constexpr std::array<std::string_view, 7> kOutcomeNames = {
    "reached", "failed", "barred", "no route", "rejected", "unreadable", "open"};
// OutcomeName indexes the array by enum value, so names must follow the enum's order. The check
// catches a wrong count, not a wrong order, and relies on Open staying last.
static_assert(kOutcomeNames.size() == std::size_t(Outcome::Open) + 1);

std::string Joined(const std::vector<std::string>& sentences) {
  std::string text;
  for (const std::string& s : sentences) text += (text.empty() ? "" : " ") + s;
  return text;
}

// Where the route sends the call, or that it takes or rejects it; the
// sentence of a route that takes nothing first among the reasons.
void FillRoute(AnswerSummary& summary, const RouteOutcome& route, std::string noRuleReason) {
  if (!route.matched) {
    summary.outcome = Outcome::NoRoute;
    summary.reasons.insert(summary.reasons.begin(), std::move(noRuleReason));
    return;
  }
  if (route.barred) {
    summary.outcome = Outcome::Barred;
    summary.reasons.insert(summary.reasons.begin(),
                           "The route rule " + Shortened(route.ruleText) +
                               " matches the number through a barring rule: the call is barred.");
    return;
  }
  // Empty terminals mean a rejection only on a rule that matched and does not bar, hence the two
  // checks before this one.
  if (route.terminals.empty()) {
    summary.outcome = Outcome::Rejected;
    summary.reasons.insert(summary.reasons.begin(),
                           "The route rule " + Shortened(route.ruleText) + " rejects the call.");
    return;
  }
  // Absent terminals are noted even when others ring, so a reached call can carry reasons too.
  for (const RoutedTerminal& t : route.terminals) {
    if (t.absent) summary.reasons.push_back("The model has no " + t.name + " (" + t.target + ").");
  }
  if (!RingsSomething(route)) {
    summary.outcome = Outcome::NoRoute;
    return;
  }
  summary.outcome = Outcome::Reached;
  for (const RoutedTerminal& t : route.terminals) {
    if (t.absent) continue;
    if (!summary.where.empty()) summary.where += "; ";
    summary.where += t.name;
    if (!t.number.empty()) summary.where += " " + ShowNumber(t.number);
  }
  // The search result is dereferenced without an end check; it relies on RingsSomething having
  // returned early when no terminal is present.
  const RoutedTerminal& first = *std::find_if(route.terminals.begin(), route.terminals.end(),
                                              [](const RoutedTerminal& t) { return !t.absent; });
  summary.terminal = first.target;
  // Replaces the dialed number, which stays in place for outcomes that return earlier.
  summary.number = first.number;
}

}  // namespace

std::string_view OutcomeName(Outcome outcome) { return kOutcomeNames[std::size_t(outcome)]; }

std::string AnswerSummary::Text() const {
  if (outcome != Outcome::Reached) return Joined(reasons);
  return reasons.empty() ? where : where + " (" + Joined(reasons) + ")";
}

AnswerSummary SummarizeOutbound(const OutboundTest& test) {
  AnswerSummary summary;
  summary.choices = test.choices;
  if (test.error) {
    summary.outcome = Outcome::Unreadable;
    summary.reasons.push_back("Cannot read " + test.error->Text() + ".");
    return summary;
  }
  // Set before the switch, so open, failed and barred calls also show what was dialed.
  summary.number = test.dialed.number;
  summary.reasons = test.reasons;
  switch (test.dialed.end) {
    case DialEnd::Dialing:
      summary.outcome = Outcome::Open;
      summary.reasons.insert(summary.reasons.begin(), "Dialing has not ended.");
      return summary;
    case DialEnd::Failed:
      // No sentence is added here; the tester's reasons copied above have to explain the failure.
      summary.outcome = Outcome::Failed;
      return summary;
    case DialEnd::Barred:
      summary.outcome = Outcome::Barred;
      summary.reasons.insert(summary.reasons.begin(),
                             "The rule " + Shortened(test.dialed.ruleText) + " bars the call.");
      return summary;
    case DialEnd::Dialed:
      break;
  }
  FillRoute(summary, test.route, "No route rule takes " + ShowNumber(summary.number) + ".");
  return summary;
}

AnswerSummary SummarizeInbound(const InboundTest& test) {
  AnswerSummary summary;
  summary.choices = test.choices;
  if (test.error) {
    summary.outcome = Outcome::Unreadable;
    summary.reasons.push_back("Cannot read " + test.error->Text() + ".");
  } else {
    FillRoute(summary, test.route, "No rule of the inbound route takes the call.");
  }
  return summary;
}

}  // namespace routelark::dialplan
