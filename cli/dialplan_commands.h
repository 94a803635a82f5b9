// routelark-gen's dial-plan questions over a configuration's generated
// plan: where a dialed number goes, what an arriving call rings, and
// whether every generated map and route reads.
#pragma once

#include <optional>
#include <string>

namespace routelark::cli {

// kUnreadablePlan: --dial or --inbound found a text the question needs
// that does not read; the answer names the setting to fix.
enum DialplanExitCode : int { kNoTarget = 4, kSyntaxErrors = 5, kUnreadablePlan = 6 };

// The dialer a PORT names, in any case: "PH1", "PH2", "AA" (the auto
// attendant); nothing for any other name.
std::optional<std::string> DialerOf(const std::string& port);
// The route token of a TRUNK name in any case ("SP1", "line", "OBiTALK");
// nothing for a name that is no trunk.
std::optional<std::string> InboundTokenOf(const std::string& trunk);

// PORT as DialerOf takes it.
int RunDial(const std::string& configPath, const std::string& port, const std::string& keys);
// TRUNK is a trunk token ("SP1", "LINE") or "OBiTALK".
int RunInbound(const std::string& configPath, const std::string& trunk, const std::string& caller,
               const std::string& called);
int RunCheck(const std::string& configPath);

}  // namespace routelark::cli
