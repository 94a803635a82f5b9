// routelark-gen's dial-plan questions over a plan (a configuration's
// generated plan, or an XML parameter list): where dialed numbers go, what
// an arriving call rings, whether every map and route reads, and the
// routing table of all kinds of calls. Each prints readable lines, or with
// `json` one JSON array with an object per question.
#pragma once

#include <string>
#include <vector>

namespace routelark::cli {

enum DialplanExitCode : int { kNoTarget = 4, kSyntaxErrors = 5 };

// PORT names a phone port ("PH1", "PH2") or the auto attendant ("AA"), in
// any case. Several KEYS print one row each.
int RunDial(const std::string& planPath, const std::string& port, const std::vector<std::string>& keys,
            bool json);
// TRUNK is a trunk token ("SP1", "LINE") or "OBiTALK".
int RunInbound(const std::string& planPath, const std::string& trunk, const std::string& caller,
               const std::string& called, bool json);
int RunCheck(const std::string& planPath, bool json);
// One plan: its routing table. Two: the calls whose answer differs.
int RunCalls(const std::vector<std::string>& planPaths, bool json);

}  // namespace routelark::cli
