// SPDX-License-Identifier: Apache-2.0
#include "dialplan/answers/answer_json.h"

#include "dialplan/answers/json_writer.h"
#include "dialplan/answers/report.h"
#include "dialplan/engine/model_choices.h"

namespace routelark::dialplan {
namespace {

std::vector<std::string> ChoiceWords(ModelChoices choices) {
  std::vector<std::string> words;
  // The words are copied into strings, so the list owns its text.
  for (std::string_view w : DescribeModelChoices(choices)) words.emplace_back(w);
  return words;
}

void Terminals(JsonWriter& json, const RouteOutcome& route) {
  json.Key("terminals");
  json.BeginArray();
  // Route order is kept, and a route without terminals gives an empty array, not null.
  for (const RoutedTerminal& t : route.terminals) {
    json.BeginObject();
    json.Member("token", t.target);
    json.Member("name", t.name);
    json.Member("number", t.number);
    json.EndObject();
  }
  json.EndArray();
}

void OptionalString(JsonWriter& json, std::string_view name, bool present, std::string_view value) {
  // The key is written either way, so a script finds the same members in every answer and tells an
  // absent value by null, not by an empty string.
  json.Key(name);
  if (present) {
    json.String(value);
  } else {
    json.Null();
  }
}

// The members every answer has, after the question's own.
void Answer(JsonWriter& json, const AnswerSummary& summary, const RouteOutcome& route) {
  // Only a reached call names a terminal, while the route rule is shown whenever one matched. A
  // rejected call therefore has a null "terminal", an empty "terminals" and the rejecting rule in
  // "routeRule".
  const bool reached = summary.outcome == Outcome::Reached;
  json.Member("outcome", OutcomeName(summary.outcome));
  OptionalString(json, "terminal", reached, summary.terminal);
  Terminals(json, route);
  OptionalString(json, "routeRule", route.matched, route.ruleText);
  json.Member("reasons", summary.reasons);
  json.Member("modelChoices", ChoiceWords(summary.choices));
}

void OutboundMembers(JsonWriter& json, const OutboundTest& test, const AnswerSummary& summary) {
  // A barred call counts as dialed here: the rule that barred it and the number are shown although
  // no terminal is reached. After a read error, or while dialing is open or has failed, "rule",
  // "decidingRule" and "number" are all null.
  const bool dialed =
      !test.error && test.dialed.end != DialEnd::Failed && test.dialed.end != DialEnd::Dialing;
  OptionalString(json, "rule", dialed, test.dialed.ruleText);
  // The rule that decided, also where it stands inside a referenced map.
  json.Key("decidingRule");
  // An empty object name means there is no deciding rule to show, so the member is null even when
  // "rule" has a text.
  if (dialed && !test.rule.object.empty()) {
    json.BeginObject();
    json.Member("object", test.rule.object);
    json.Member("text", test.rule.text);
    json.Member("through", test.rule.through);
    json.EndObject();
  } else {
    json.Null();
  }
  // For a reached call this is the number sent to the first terminal, since the summary replaces
  // the dialed one; for a barred, rejected or unrouted call it is still the number as dialed.
  OptionalString(json, "number", dialed, summary.number);
  Answer(json, summary, test.route);
  json.Member("lines", DescribeOutboundTest(test));
}

void CallChangeSide(JsonWriter& json, std::string_view name,
                    const std::optional<AnswerSummary>& side) {
  json.Key(name);
  // A call that one of the two plans does not have gives null for that side, in place of an object
  // with empty members.
  if (!side) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Member("outcome", OutcomeName(side->outcome));
  json.Member("answer", side->Text());
  json.Member("reasons", side->reasons);
  json.Member("modelChoices", ChoiceWords(side->choices));
  json.EndObject();
}

}  // namespace

std::string OutboundAnswerJson(std::string_view port, std::string_view keys,
                               const OutboundTest& test) {
  JsonWriter json;
  json.BeginObject();
  json.Member("question", "dial");
  json.Member("port", port);
  json.Member("keys", keys);
  OutboundMembers(json, test, SummarizeOutbound(test));
  json.EndObject();
  return json.text;
}

namespace {

// The members that say which inbound call was asked about.
JsonWriter InboundQuestion(std::string_view trunk, std::string_view caller,
                           std::string_view called) {
  // The object is returned still open: the caller adds the answer's members and must call
  // EndObject before taking the text.
  JsonWriter json;
  json.BeginObject();
  json.Member("question", "inbound");
  json.Member("trunk", trunk);
  json.Member("caller", caller);
  json.Member("called", called);
  return json;
}

}  // namespace

std::string InboundAnswerJson(std::string_view trunk, std::string_view caller,
                              std::string_view called, const InboundTest& test) {
  const AnswerSummary summary = SummarizeInbound(test);
  JsonWriter json = InboundQuestion(trunk, caller, called);
  // An inbound call passes no digit map, so "rule" carries the same text as the "routeRule" that
  // Answer writes.
  OptionalString(json, "rule", test.route.matched, test.route.ruleText);
  OptionalString(json, "number", summary.outcome == Outcome::Reached, summary.number);
  Answer(json, summary, test.route);
  json.Member("lines", DescribeInboundTest(test));
  json.EndObject();
  return json.text;
}

std::string NoInboundRouteJson(std::string_view trunk, std::string_view caller,
                               std::string_view called, const std::string& reason) {
  // No test was run, so the summary is built by hand and goes through the same Answer as a real
  // one, which keeps the members and their order alike. The outcome must be set, because Answer
  // derives the null "terminal" from it.
  AnswerSummary summary;
  summary.outcome = Outcome::NoRoute;
  summary.reasons = {reason};
  JsonWriter json = InboundQuestion(trunk, caller, called);
  OptionalString(json, "rule", false, "");
  OptionalString(json, "number", false, "");
  Answer(json, summary, RouteOutcome{});
  json.Member("lines", std::vector<std::string>{reason});
  json.EndObject();
  return json.text;
}

std::string CheckAnswerJson(const std::vector<PlanError>& errors,
                            const std::vector<std::string>& missing) {
  JsonWriter json;
  json.BeginObject();
  json.Member("question", "check");
  // A plan with no syntax error is still not ok when the file lacks something.
  json.Member("ok", errors.empty() && missing.empty());
  json.Member("missing", missing);
  WritePlanErrors(json, errors);
  json.EndObject();
  return json.text;
}

// Writes one member into an object the caller has already opened, as CheckAnswerJson does; without
// errors the array is empty.
void WritePlanErrors(JsonWriter& json, const std::vector<PlanError>& errors) {
  json.Key("errors");
  json.BeginArray();
  for (const PlanError& error : errors) {
    json.BeginObject();
    json.Member("object", error.object);
    json.Member("position", static_cast<std::int64_t>(error.error.position));
    json.Member("reason", error.error.reason);
    json.Member("text", error.Text());
    json.EndObject();
  }
  json.EndArray();
}

std::vector<std::string> CallsTableJson(const CallsTable& table) {
  std::vector<std::string> objects;
  for (const CallRow& row : table.rows) {
    // Cells and ports are matched by index, so the table needs a port for every cell of a row. Two
    // rows of three cells give six objects, the first three for the first row.
    for (std::size_t p = 0; p < row.cells.size(); ++p) {
      JsonWriter json;
      json.BeginObject();
      json.Member("question", "call");
      json.Member("call", row.kind);
      json.Member("port", table.ports[p]);
      json.Member("keys", row.keys);
      json.Member("areaCode", table.areaCode);
      // Uses the summary stored in the cell, so nothing is summarized again here.
      OutboundMembers(json, row.cells[p].test, row.cells[p].summary);
      json.EndObject();
      // The writer is made anew for each cell, so its text can be moved out.
      objects.push_back(std::move(json.text));
    }
  }
  return objects;
}

std::vector<std::string> CallChangesJson(const std::vector<CallChange>& changes) {
  std::vector<std::string> objects;
  for (const CallChange& change : changes) {
    JsonWriter json;
    json.BeginObject();
    json.Member("question", "call change");
    json.Member("call", change.kind);
    json.Member("port", change.port);
    json.Member("keys", change.keys);
    // Both sides are always written, so a call that is new in the second plan shows "before" as
    // null.
    CallChangeSide(json, "before", change.before);
    CallChangeSide(json, "after", change.after);
    json.EndObject();
    objects.push_back(std::move(json.text));
  }
  return objects;
}

}  // namespace routelark::dialplan
