// routelark-gen's dial-plan questions over a plan (a configuration's
// generated plan, or an XML parameter list): where dialed numbers go, what
// an arriving call rings, whether every map and route reads, and the
// routing table of all kinds of calls. Each prints readable lines, or with
// `json` one JSON array with an object per question.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace routelark::cli {

// kUnreadablePlan: --dial, --inbound or --calls found a text the question
// needs that does not read; the answer names the setting to fix.
enum DialplanExitCode : int { kNoTarget = 4, kSyntaxErrors = 5, kUnreadablePlan = 6 };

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
int RunCheck(const std::string& planPath, bool json);
// One plan: its routing table. Two: the calls whose answer differs.
int RunCalls(const std::vector<std::string>& planPaths, bool json);

}  // namespace routelark::cli
