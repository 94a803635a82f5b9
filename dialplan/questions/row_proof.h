// SPDX-License-Identifier: Apache-2.0
// The rows of a trunk's User Rules written into a configuration, and each
// row proved by a test call on every phone port that offers the trunk:
// where the tester says its example number goes, against what the row means.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialplan/plans/dial_plan.h"
#include "dialplan/questions/rule_rows.h"
#include "dialplan/questions/tester.h"
#include "model/configuration.h"

namespace routelark::dialplan {

// The User Rules texts, by trunk, once `rows` are the rules of `trunk`: its
// own, and on the primary line of each port that offers it, the rules that
// send the rows' numbers on to it. Only texts that change are given.
std::map<int, std::string> RowTexts(const Configuration& config, int trunk,
                                    const std::vector<RuleRow>& rows);

// The configuration with those texts written and their User Rules ticked.
Configuration WithRowTexts(const Configuration& config, const std::map<int, std::string>& texts);

struct PortProof {
  std::string port;  // "PH1"; "" when the proof concerns no port
  bool ok = false;
  std::string text;  // "PH1: 933 goes over SP2 as 933, at once"
};

struct RowProof {
  std::string example;
  std::vector<PortProof> ports;
};

// The plan of a configuration read once for any number of rows' proofs:
// the ports that offer the trunk, each prepared for the tester, with the
// keys that reach the trunk there; or why no row can be proved.
struct RowProver {
  struct Port {
    std::string name;  // "PH1"
    PreparedDialer dialer;
    std::string code;  // the trunk's access code where it is not the primary line
  };
  int trunk = 0;
  std::string fault;  // "SP3 is not ticked on any phone port", "The plan does not read: ..."
  std::shared_ptr<const DialPlan> plan;
  std::vector<Port> ports;
};
RowProver PrepareRowProofs(const Configuration& config, int trunk);
RowProof ProveRow(const RowProver& prover, const RuleRow& row);

// One proof per row of `trunk`, tried on `config` (the rows written into it).
std::vector<RowProof> ProveRows(const Configuration& config, int trunk,
                                const std::vector<RuleRow>& rows);

}  // namespace routelark::dialplan
