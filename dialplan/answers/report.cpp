// SPDX-License-Identifier: Apache-2.0
#include "dialplan/answers/report.h"

#include "dialplan/engine/model_choices.h"
#include "model/shortened_text.h"

namespace routelark::dialplan {
namespace {

std::string KeyText(char key) { return std::string("\"") + key + "\""; }

// How the rules still alive after a key match, in words: "3 partial
// matches, 1 indefinite match"; "no rule matches" when none is.
struct StateWords {
  RuleState state;
  const char* words;
};
// The order here is the order in the text. A state without an entry is counted by StatesText but
// not named.
constexpr StateWords kStateWords[] = {
    {RuleState::EM, "exact match"},
    {RuleState::IM, "indefinite match"},
    {RuleState::PM, "partial match"},
};

// Counts the states, then names those that occur: two PM and one EM give "1 exact match, 2 partial
// matches".
std::string StatesText(const std::vector<RuleState>& states) {
  int counts[4] = {};
  // The state's value is the index, so it must stay within 0 to 3.
  for (RuleState state : states) ++counts[int(state)];
  std::string text;
  for (const StateWords& named : kStateWords) {
    const int count = counts[int(named.state)];
    if (count == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(count) + " " + named.words + (count == 1 ? "" : "es");
  }
  return text.empty() ? "no rule matches" : text;
}

std::string StepText(const DialStep& step) {
  std::string text = "  key " + KeyText(step.key) + ": ";
  // A key that was not taken has no states, wait or tone to tell, so the line stops here.
  if (!step.taken) return text + "ends dialing";
  text += StatesText(step.states);
  // A wait is told only while dialing is still open after this key.
  if (step.end == DialEnd::Dialing) text += "; waits " + std::to_string(step.waitSeconds) + " s";
  if (!step.tone.empty()) text += "; plays the tone " + Shortened(step.tone);
  return text;
}

// A rule of the dialer's own map as written; one of a referenced map with
// where it stands and how it was reached. A rule of megabytes is shortened,
// as every text an answer quotes.
std::string RuleText(const OutboundTest& test) {
  return test.rule.through.empty() ? Shortened(test.rule.text) : test.rule.Text();
}

// Says how dialing ended. Open, failed and barred dialing return their own sentence; only Dialed
// goes on to the cause, so a timer of 4 s after 3 keys gives "Dialing ends when the 4 s timer runs
// out after 3 keys."
std::string EndText(const OutboundTest& test) {
  const DialOutcome& outcome = test.dialed;
  switch (outcome.end) {
    case DialEnd::Dialing:
      return "Dialing has not ended.";
    case DialEnd::Failed:
      return "Dialing fails.";
    case DialEnd::Barred:
      return "Dialing is barred by the rule " + RuleText(test) + ".";
    case DialEnd::Dialed:
      break;
  }
  // The key itself left no choice; keys after it are named among the reasons.
  if (outcome.cause == DialCause::Key)
    return "Dialing ends at the " + Ordinal(outcome.keysUsed) + " key.";
  std::string how;
  switch (outcome.cause) {
    // Returned above already; the case keeps the switch complete.
    case DialCause::Key:
      break;
    case DialCause::Timer:
      // A timer of 0 s means that nothing was waited for, so no timer is named.
      how = outcome.timerSeconds == 0
                ? "at once (no timer)"
                : "when the " + std::to_string(outcome.timerSeconds) + " s timer runs out";
      break;
    case DialCause::HashKey:
      how = "by the \"#\" key";
      break;
    case DialCause::None:
      how = "";
  }
  return "Dialing ends " + how + " after " + std::to_string(outcome.keysUsed) +
         (outcome.keysUsed == 1 ? " key." : " keys.");
}

std::string Destination(const RoutedTerminal& t) {
  std::string line = "Goes to: " + t.name + " (" + t.target + ")";
  if (!t.number.empty()) {
    line += ", number " + ShowNumber(t.number);
  } else {
    // Direct access: the call takes the line or port and sends no number.
    line += ", with no number";
  }
  return t.absent ? line + "; the model has no such port: nothing rings there" : line;
}

// Adds the route part shared by outbound and inbound tests. An unmatched route gives one line and
// nothing else; otherwise each detail is left out when its text is empty.
void AddRoute(std::vector<std::string>& lines, const RouteOutcome& route, const RuleName& inner) {
  if (!route.matched) {
    lines.push_back("No rule of the call route matches: the call is not placed.");
    return;
  }
  if (!route.ruleText.empty()) lines.push_back("Route rule: " + Shortened(route.ruleText));
  if (!route.pattern.empty()) lines.push_back("Matched by: " + Shortened(route.pattern));
  if (!inner.object.empty()) lines.push_back("Pattern rule: " + inner.Text());
  // Barred is tested before the empty terminal list, so a barred call without terminals is not
  // also told as rejected.
  if (route.barred) {
    lines.push_back("The pattern matched through a barring rule: the call is barred.");
  } else if (route.terminals.empty()) {
    lines.push_back("The rule rejects the call.");
  }
  for (const RoutedTerminal& t : route.terminals) lines.push_back(Destination(t));
}

// Adds one line for each bit set in `choices`, lowest first: for 5 (binary 101) it describes 1,
// skips 2 and describes 4.
void AddChoices(std::vector<std::string>& lines, ModelChoices choices,
                const std::vector<ChoiceNote>& notes = {}) {
  // The test for 0 ends the loop when the highest bit is set and the shift drops the one bit out
  // of an unsigned type; without it the loop would not end.
  for (ModelChoices choice = 1; choice != 0 && choice <= choices; choice <<= 1) {
    if (!(choices & choice)) continue;
    // A single bit is passed, so the first description is the one wanted; at() throws if there is
    // none.
    std::string line = "Model choice: " + std::string(DescribeModelChoices(choice).at(0));
    for (const ChoiceNote& note : notes) {
      // The note must equal this one bit; a note that combines several bits matches no line.
      if (note.choice == choice) line += " " + note.text;
    }
    lines.push_back(line);
  }
}
}  // namespace

std::vector<std::string> DescribeOutboundTest(const OutboundTest& test) {
  std::vector<std::string> lines;
  // An unreadable plan gives this single line, with no steps, route or choices.
  if (test.error) {
    lines.push_back("Cannot read " + test.error->Text());
    return lines;
  }
  lines.push_back("Steps:");
  for (const DialStep& step : test.steps) lines.push_back(StepText(step));
  lines.push_back(EndText(test));
  for (const std::string& reason : test.reasons) lines.push_back(reason);
  // Barred, failed or unfinished dialing stops short of the number and route, but its model
  // choices are still listed below, because the steps may rest on them too.
  if (test.dialed.end == DialEnd::Dialed) {
    lines.push_back("Digit map rule: " + RuleText(test));
    lines.push_back("Number: " + ShowNumber(test.dialed.number));
    if (test.speedDial) {
      lines.push_back("Speed dial " + std::to_string(test.speedDial->slot) + " holds " +
                      Shortened(test.speedDial->value) + ".");
    }
    AddRoute(lines, test.route, test.routeRule);
  }
  AddChoices(lines, test.choices, test.choiceNotes);
  return lines;
}

// An inbound call has no dialing steps, so the answer starts at the route; its choices carry no
// notes.
std::vector<std::string> DescribeInboundTest(const InboundTest& test) {
  std::vector<std::string> lines;
  if (test.error) {
    lines.push_back("Cannot read " + test.error->Text());
    return lines;
  }
  AddRoute(lines, test.route, test.routeRule);
  AddChoices(lines, test.choices);
  return lines;
}

// The end of dialing is tested before the route, so a barred or unfinished dialing gives false
// whatever the route holds.
bool OutboundReachedTarget(const OutboundTest& test) {
  return !test.error && test.dialed.end == DialEnd::Dialed && RingsSomething(test.route);
}

bool InboundReachedTarget(const InboundTest& test) {
  return !test.error && RingsSomething(test.route);
}

}  // namespace routelark::dialplan
