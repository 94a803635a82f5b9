// SPDX-License-Identifier: Apache-2.0
#include "dialplan/answers/lint_json.h"

#include "dialplan/answers/answer_json.h"
#include "dialplan/answers/json_writer.h"

namespace routelark::dialplan {

std::string LintAnswerJson(const std::vector<LintFinding>& findings,
                           const std::vector<PlanError>& unread) {
  JsonWriter json;
  json.BeginObject();
  json.Member("question", "lint");
  // A plan with unread parts is not ok even with no findings, since an empty list then proves
  // nothing.
  json.Member("ok", findings.empty() && unread.empty());
  json.Key("findings");
  json.BeginArray();
  for (const LintFinding& finding : findings) {
    json.BeginObject();
    json.Member("kind", FindingKindName(finding.kind));
    json.Member("port", finding.dialer);
    json.Member("setting", finding.rule.setting);
    json.Member("rule", finding.rule.text);
    json.Member("example", finding.example);
    // The winner key is written for every finding, with null when there is none, whereas seconds,
    // anyLength and number appear only for their own kind.
    json.Key("winner");
    if (finding.hasWinner) {
      json.BeginObject();
      json.Member("setting", finding.winner.setting);
      json.Member("rule", finding.winner.text);
      json.EndObject();
    } else {
      json.Null();
    }
    if (finding.kind == FindingKind::Waits) {
      // The cast picks the 64-bit overload of Member; a plain int converts equally well to bool,
      // which would make the call ambiguous.
      json.Member("seconds", static_cast<std::int64_t>(finding.waitSeconds));
    }
    if (finding.kind == FindingKind::NeverWins) json.Member("anyLength", finding.everyLength);
    if (finding.kind == FindingKind::RouteNotReached) json.Member("number", finding.number);
    json.Member("text", finding.Text());
    json.EndObject();
  }
  json.EndArray();
  // Written after the findings array is closed, so that the errors become a member of the outer
  // object.
  if (!unread.empty()) WritePlanErrors(json, unread);
  json.EndObject();
  return json.text;
}

}  // namespace routelark::dialplan
