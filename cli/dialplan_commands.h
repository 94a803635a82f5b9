// SPDX-License-Identifier: Apache-2.0
// routelark-gen's dial-plan questions over a plan (a configuration's
// generated plan, or an XML parameter list): where dialed numbers go, what
// an arriving call rings, whether every map and route reads, the routing
// table of all kinds of calls and what a new plan would change in it. Each
// prints readable lines, or with `json` one JSON array with an object per
// question.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialplan/plans/plan_file.h"

namespace routelark::cli {

// The dialer a PORT names, in any case: "PH1", "PH2", "AA" (the auto
// attendant); nothing for any other name.
std::optional<std::string> DialerOf(const std::string& port);
// The route token of a TRUNK name in any case ("SP1", "line", "OBiTALK");
// nothing for a name that is no trunk.
std::optional<std::string> InboundTokenOf(const std::string& trunk);

// PORT as DialerOf takes it. Several KEYS print one row each.
int RunDial(const std::string& planPath, const std::string& port,
            const std::vector<std::string>& keys, bool json);
// TRUNK is a trunk token ("SP1", "LINE") or "OBiTALK".
int RunInbound(const std::string& planPath, const std::string& trunk, const std::string& caller,
               const std::string& called, bool json);
// The calls whose answer differs between two plans.
int RunChanges(const std::string& oldPath, const std::string& newPath, bool json);

// What a question over one whole plan answers: its readable text, or its
// JSON objects, and the exit status it calls for.
struct PlanAnswer {
  std::string text;
  std::vector<std::string> objects;
  int code = 0;
};
PlanAnswer AnswerCheck(const dialplan::PlanFile& file, bool json);
PlanAnswer AnswerCalls(const dialplan::PlanFile& file, bool json);

}  // namespace routelark::cli
