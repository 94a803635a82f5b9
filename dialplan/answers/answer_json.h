// SPDX-License-Identifier: Apache-2.0
// The tester's answers as JSON objects for scripts, one per question: the
// outcome, the digit-map rule, the number, the terminal, the reasons, the
// model choices and the readable lines of the answer. The readable texts
// (lines, reasons, answer, text) quote long rules shortened as the text
// output does; the value members (rule, routeRule, number, reason) keep
// them whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialplan/plans/dial_plan.h"
#include "dialplan/questions/calls_table.h"
#include "dialplan/questions/tester.h"

namespace routelark::dialplan {

std::string OutboundAnswerJson(std::string_view port, std::string_view keys,
                               const OutboundTest& test);
std::string InboundAnswerJson(std::string_view trunk, std::string_view caller,
                              std::string_view called, const InboundTest& test);
// A trunk that has no inbound route to ask: every member of an inbound
// answer, with `reason` the only reason and line.
std::string NoInboundRouteJson(std::string_view trunk, std::string_view caller,
                               std::string_view called, const std::string& reason);
struct JsonWriter;

// The whole plan's check: "ok", every fault, and what a plan read from a
// file lacks.
std::string CheckAnswerJson(const std::vector<PlanError>& errors,
                            const std::vector<std::string>& missing = {});
// The faults of a plan as the member "errors": an array of objects with the
// object, position, reason and text of each.
void WritePlanErrors(JsonWriter& json, const std::vector<PlanError>& errors);
// One object per cell, row by row.
std::vector<std::string> CallsTableJson(const CallsTable& table);
std::vector<std::string> CallChangesJson(const std::vector<CallChange>& changes);

}  // namespace routelark::dialplan
