#include "cli/dialplan_commands.h"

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

// The trunk's token as routes name it: "sp1", "li", "pp" for OBiTALK.
std::string InboundToken(const std::string& trunk) {
  return trunk == "OBiTALK" ? "pp" : RouteToken(trunk);
}

}  // namespace

int RunDial(const std::string& configPath, const std::string& port, const std::string& keys) {
  const std::optional<Configuration> config = LoadStartConfiguration(configPath);
  if (!config) return kFailure;
  const int portIndex = port == "PH1" ? 0 : port == "PH2" ? 1 : -1;
  if (portIndex < 0 || portIndex >= PortCountOf(config->DeviceModel)) {
    std::cerr << "routelark-gen: " << DeviceNames[config->DeviceModel] << " has no phone port "
              << port << "\n";
    return kUsage;
  }
  const dialplan::DialPlan plan = dialplan::DialPlanFromGeneration(*config, RunGeneration(*config));
  const dialplan::OutboundTest test = dialplan::TestOutbound(plan, port, keys);
  std::cout << "Dialing " << keys << " on " << port << "\n";
  PrintLines(dialplan::DescribeOutboundTest(test));
  if (test.error) return kUnreadablePlan;
  return dialplan::OutboundReachedTarget(test) ? int(kOk) : int(kNoTarget);
}

int RunInbound(const std::string& configPath, const std::string& trunk, const std::string& caller,
               const std::string& called) {
  const std::optional<Configuration> config = LoadStartConfiguration(configPath);
  if (!config) return kFailure;
  const dialplan::DialPlan plan = dialplan::DialPlanFromGeneration(*config, RunGeneration(*config));
  const std::string token = InboundToken(trunk);
  std::cout << "Call from " << caller << " to " << called << " arriving on " << trunk << "\n";
  if (!dialplan::FindInboundRoute(plan, token)) {
    std::cout << trunk << " has no inbound call route in this configuration.\n";
    return kNoTarget;
  }
  const dialplan::InboundTest test = dialplan::TestInbound(plan, token, caller, called);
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
