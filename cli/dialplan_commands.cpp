#include "cli/dialplan_commands.h"

#include <cctype>
#include <iostream>
#include <optional>

#include "cli/config_input.h"
#include "cli/generate_command.h"
#include "dialplan/check_generation.h"
#include "dialplan/from_generation.h"
#include "dialplan/report.h"
#include "generate/port_plan.h"
#include "generate/run.h"

namespace routelark::cli {
namespace {

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::cout << line << '\n';
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::optional<std::string> DialerOf(const std::string& port) {
  const std::string name = Upper(port);
  if (name == "PH1" || name == "PH2") return name;
  if (name == "AA") return std::string(dialplan::kAutoAttendantDialer);
  return std::nullopt;
}

std::optional<std::string> InboundTokenOf(const std::string& trunk) {
  const std::string name = Upper(trunk);
  if (name == "OBITALK") return "pp";
  if (TrunkIndexOf(name) == kNoTrunk) return std::nullopt;
  return RouteToken(name);
}

int RunDial(const std::string& configPath, const std::string& port, const std::string& keys) {
  const std::optional<std::string> dialer = DialerOf(port);
  if (!dialer) return kUsage;
  const std::optional<Configuration> config = LoadStartConfiguration(configPath);
  if (!config) return kFailure;
  if (*dialer == "PH2" && PortCountOf(config->DeviceModel) < 2) {
    std::cerr << "routelark-gen: " << DeviceNames[config->DeviceModel] << " has no phone port PH2\n";
    return kUsage;
  }
  const dialplan::DialPlan plan = dialplan::DialPlanFromGeneration(*config, RunGeneration(*config));
  const dialplan::OutboundTest test = dialplan::TestOutbound(plan, *dialer, keys);
  std::cout << "Dialing " << keys << " on " << *dialer << "\n";
  PrintLines(dialplan::DescribeOutboundTest(test));
  if (test.error) return kUnreadablePlan;
  return dialplan::OutboundReachedTarget(test) ? int(kOk) : int(kNoTarget);
}

int RunInbound(const std::string& configPath, const std::string& trunk, const std::string& caller,
               const std::string& called) {
  const std::optional<std::string> token = InboundTokenOf(trunk);
  if (!token) return kUsage;
  const std::optional<Configuration> config = LoadStartConfiguration(configPath);
  if (!config) return kFailure;
  const dialplan::DialPlan plan = dialplan::DialPlanFromGeneration(*config, RunGeneration(*config));
  const std::string name = Upper(trunk);
  std::cout << "Call from " << caller << " to " << called << " arriving on " << name << "\n";
  if (IsVoiceGateway(TrunkIndexOf(name))) {
    std::cout << name << " has no inbound call route: VG trunks never have one.\n";
    return kNoTarget;
  }
  if (!dialplan::FindInboundRoute(plan, *token)) {
    std::cout << name << " has no inbound call route in this configuration.\n";
    return kNoTarget;
  }
  const dialplan::InboundTest test = dialplan::TestInbound(plan, *token, caller, called);
  PrintLines(dialplan::DescribeInboundTest(test));
  if (test.error) return kUnreadablePlan;
  return dialplan::InboundReachedTarget(test) ? int(kOk) : int(kNoTarget);
}

int RunCheck(const std::string& configPath) {
  const std::optional<Configuration> config = LoadStartConfiguration(configPath);
  if (!config) return kFailure;
  const std::vector<dialplan::PlanError> errors = dialplan::CheckGeneration(*config, RunGeneration(*config));
  for (const dialplan::PlanError& error : errors) std::cout << error.Text() << '\n';
  if (errors.empty()) std::cout << "Every digit map and call route reads correctly.\n";
  return errors.empty() ? int(kOk) : int(kSyntaxErrors);
}

}  // namespace routelark::cli
