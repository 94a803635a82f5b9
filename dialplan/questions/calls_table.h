// SPDX-License-Identifier: Apache-2.0
// The routing table of a dial plan: one row per kind of call a person
// makes (emergency, directory, national numbers built from the plan's own
// area code, toll free, international, iNum, the access codes the phone
// ports' routes define, speed dials), one column per phone port, each cell
// the tester's answer for those keys on that port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialplan/plans/dial_plan.h"
#include "dialplan/plans/plan_file.h"
#include "dialplan/questions/answer_summary.h"
#include "dialplan/questions/tester.h"
#include "model/configuration.h"

namespace routelark::dialplan {

// The area code that the table's numbers use when the plan names none.
inline constexpr std::string_view kAssumedAreaCode = "408";

struct CallCell {
  OutboundTest test;
  AnswerSummary summary;
};

struct CallRow {
  std::string kind;  // "10-digit number", "**1 + number"
  std::string keys;
  std::vector<CallCell> cells;  // one per port of the table
};

struct CallsTable {
  std::vector<std::string> ports;  // the dialers that are phone ports: "PH1", "PH2"
  std::string areaCode;
  bool areaCodeAssumed = false;  // neither the configuration nor the plan gave one
  std::vector<CallRow> rows;
};

// The area code a 7-digit rule of one of the plan's digit maps adds
// ("<1415>[2-9]xxxxxx" gives "415"); "" when no map adds one.
std::string AreaCodeInPlan(const DialPlan& plan);

// `areaCode` "" looks for one in the plan, and assumes kAssumedAreaCode
// when there is none.
CallsTable BuildCallsTable(const DialPlan& plan, std::string_view areaCode = {});

// A call whose answer differs between two tables, for the same kind of
// call on the same port. A side that lacks the row or the port has no
// summary there.
struct CallChange {
  std::string kind;
  std::string keys;
  std::string port;
  std::optional<AnswerSummary> before;
  std::optional<AnswerSummary> after;
};

std::vector<CallChange> CompareCallsTables(const CallsTable& before, const CallsTable& after);

}  // namespace routelark::dialplan
