#include "cli/dialplan_commands.h"

#include <cctype>
#include <iostream>
#include <optional>

#include "cli/generate_command.h"
#include "cli/plan_input.h"
#include "dialplan/answers/answer_json.h"
#include "dialplan/answers/calls_format.h"
#include "dialplan/answers/json_writer.h"
#include "dialplan/answers/report.h"
#include "dialplan/checks/check_generation.h"
#include "dialplan/plans/from_generation.h"
#include "model/route_tokens.h"

namespace routelark::cli {
namespace {

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::cout << line << '\n';
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string PlanName(const dialplan::PlanFile& file, const std::string& path) {
  return file.config ? std::string(DeviceNames[file.config->DeviceModel]) : path;
}

// Several keys on one port: a row each, "!" before a call not placed.
void PrintDialRows(const std::string& port, const std::vector<std::string>& keys,
                   const std::vector<dialplan::OutboundTest>& tests) {
  std::cout << "Dialing on " << port << "\n";
  std::vector<std::vector<std::string>> rows = {{"Keys", "Answer"}};
  std::vector<dialplan::ModelChoices> marks;
  bool notPlaced = false;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const dialplan::AnswerSummary summary = dialplan::SummarizeOutbound(tests[k]);
    rows.push_back({keys[k], dialplan::CellText(summary, marks)});
    notPlaced |= summary.outcome != dialplan::Outcome::Reached;
  }
  std::vector<std::string> lines = dialplan::AlignColumns(rows);
  dialplan::AddMarkLegend(lines, notPlaced, marks);
  PrintLines(lines);
}

std::string NoInboundRouteJson(const std::string& trunk, const std::string& caller,
                               const std::string& called, const std::string& reason) {
  dialplan::JsonWriter json;
  json.BeginObject();
  json.Member("question", "inbound");
  json.Member("trunk", trunk);
  json.Member("caller", caller);
  json.Member("called", called);
  json.Member("outcome", dialplan::OutcomeName(dialplan::Outcome::NoRoute));
  json.Member("reasons", std::vector<std::string>{reason});
  json.EndObject();
  return json.text;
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

int RunDial(const std::string& planPath, const std::string& port,
            const std::vector<std::string>& keys, bool json) {
  const std::optional<std::string> dialer = DialerOf(port);
  if (!dialer) return kUsage;
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  if (!dialplan::FindDialer(file->plan, *dialer)) {
    std::cerr << "routelark-gen: " << PlanName(*file, planPath) << " has no phone port " << *dialer
              << "\n";
    return kUsage;
  }
  const dialplan::PreparedDialer prepared = dialplan::PrepareDialer(file->plan, *dialer);
  std::vector<dialplan::OutboundTest> tests;
  bool allReached = true;
  for (const std::string& k : keys) {
    tests.push_back(dialplan::TestOutbound(prepared, k));
    allReached &= dialplan::OutboundReachedTarget(tests.back());
  }
  if (json) {
    std::vector<std::string> objects;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      objects.push_back(dialplan::OutboundAnswerJson(*dialer, keys[k], tests[k]));
    }
    std::cout << dialplan::JsonArrayLines(objects);
  } else if (keys.size() == 1) {
    std::cout << "Dialing " << keys.front() << " on " << *dialer << "\n";
    PrintLines(dialplan::DescribeOutboundTest(tests.front()));
  } else {
    PrintDialRows(*dialer, keys, tests);
  }
  if (prepared.error) return kUnreadablePlan;
  return allReached ? int(kOk) : int(kNoTarget);
}

int RunInbound(const std::string& planPath, const std::string& trunk, const std::string& caller,
               const std::string& called, bool json) {
  const std::optional<std::string> token = InboundTokenOf(trunk);
  if (!token) return kUsage;
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  const std::string name = Upper(trunk);
  const std::string heading =
      "Call from " + caller + " to " + called + " arriving on " + name + "\n";
  std::string missing;
  if (IsVoiceGateway(TrunkIndexOf(name))) {
    missing = name + " has no inbound call route: VG trunks never have one.";
  } else if (!dialplan::FindInboundRoute(file->plan, *token)) {
    missing = name + " has no inbound call route in this " +
              (file->config ? "configuration" : "file") + ".";
  }
  if (!missing.empty()) {
    if (json) {
      std::cout << dialplan::JsonArrayLines({NoInboundRouteJson(name, caller, called, missing)});
    } else {
      std::cout << heading << missing << "\n";
    }
    return kNoTarget;
  }
  const dialplan::InboundTest test = dialplan::TestInbound(file->plan, *token, caller, called);
  if (json) {
    std::cout << dialplan::JsonArrayLines(
        {dialplan::InboundAnswerJson(name, caller, called, test)});
  } else {
    std::cout << heading;
    PrintLines(dialplan::DescribeInboundTest(test));
  }
  if (test.error) return kUnreadablePlan;
  return dialplan::InboundReachedTarget(test) ? int(kOk) : int(kNoTarget);
}

int RunCheck(const std::string& planPath, bool json) {
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  const std::vector<dialplan::PlanError> errors = dialplan::CheckPlanFile(*file);
  const bool clean = errors.empty() && file->missing.empty();
  if (json) {
    std::cout << dialplan::JsonArrayLines({dialplan::CheckAnswerJson(errors, file->missing)});
  } else {
    for (const std::string& missing : file->missing) std::cout << "Missing: " << missing << '\n';
    for (const dialplan::PlanError& error : errors) std::cout << error.Text() << '\n';
    if (clean) std::cout << "Every digit map and call route reads correctly.\n";
  }
  return clean ? int(kOk) : int(kSyntaxErrors);
}

int RunCalls(const std::vector<std::string>& planPaths, bool json) {
  std::vector<dialplan::PlanFile> files;
  for (const std::string& path : planPaths) {
    std::optional<dialplan::PlanFile> file = LoadPlanInput(path);
    if (!file) return kFailure;
    files.push_back(std::move(*file));
  }
  // Both tables dial the same numbers: the area code of the last plan that names one.
  std::string areaCode;
  for (const dialplan::PlanFile& file : files) {
    const std::string own =
        file.areaCode.empty() ? dialplan::AreaCodeInPlan(file.plan) : file.areaCode;
    if (!own.empty()) areaCode = own;
  }
  std::vector<dialplan::CallsTable> tables;
  for (const dialplan::PlanFile& file : files)
    tables.push_back(dialplan::BuildCallsTable(file.plan, areaCode));
  if (tables.size() == 1) {
    if (json) {
      std::cout << dialplan::JsonArrayLines(dialplan::CallsTableJson(tables.front()));
    } else {
      PrintLines(dialplan::FormatCallsTable(tables.front()));
    }
    return kOk;
  }
  const std::vector<dialplan::CallChange> changes =
      dialplan::CompareCallsTables(tables[0], tables[1]);
  if (json) {
    std::cout << dialplan::JsonArrayLines(dialplan::CallChangesJson(changes));
  } else {
    PrintLines(dialplan::FormatCallChanges(changes));
  }
  return kOk;
}

}  // namespace routelark::cli
