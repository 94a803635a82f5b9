#include "cli/dialplan_commands.h"

#include <iostream>
#include <optional>

#include "cli/generate_command.h"
#include "cli/plan_input.h"
#include "dialplan/answer_json.h"
#include "dialplan/calls_format.h"
#include "dialplan/from_generation.h"
#include "dialplan/json_writer.h"
#include "dialplan/report.h"
#include "generate/port_plan.h"

namespace routelark::cli {
namespace {

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::cout << line << '\n';
}

// The trunk's token as routes name it: "sp1", "li", "pp" for OBiTALK.
std::string InboundToken(const std::string& trunk) {
  return trunk == "OBiTALK" ? "pp" : RouteToken(trunk);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

// The dialer PORT names: a phone port by name in any case, "AA" the auto
// attendant; "" when the plan has none such.
std::string DialerNamed(const dialplan::DialPlan& plan, const std::string& port) {
  const std::string wanted = Upper(port);
  for (const dialplan::Dialer& dialer : plan.dialers) {
    const bool attendant = dialer.name == dialplan::kAutoAttendantDialer;
    if (Upper(dialer.name) == wanted || (attendant && wanted == "AA")) return dialer.name;
  }
  return "";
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
    const dialplan::AnswerSummary summary = dialplan::SummarizeOutbound(tests[k], keys[k]);
    rows.push_back({keys[k], dialplan::CellText(summary, marks)});
    notPlaced |= summary.outcome != dialplan::Outcome::Reached;
  }
  std::vector<std::string> lines = dialplan::AlignColumns(rows);
  dialplan::AddMarkLegend(lines, notPlaced, marks);
  PrintLines(lines);
}

std::string NoInboundRouteJson(const std::string& trunk, const std::string& caller, const std::string& called,
                               const std::string& reason) {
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

int RunDial(const std::string& planPath, const std::string& port, const std::vector<std::string>& keys,
            bool json) {
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  const std::string dialer = DialerNamed(file->plan, port);
  if (dialer.empty()) {
    std::cerr << "routelark-gen: " << PlanName(*file, planPath) << " has no phone port " << port << "\n";
    return kUsage;
  }
  const dialplan::PreparedDialer prepared = dialplan::PrepareDialer(file->plan, dialer);
  std::vector<dialplan::OutboundTest> tests;
  bool allReached = true;
  for (const std::string& k : keys) {
    tests.push_back(dialplan::TestOutbound(prepared, k));
    allReached &= dialplan::OutboundReachedTarget(tests.back());
  }
  if (json) {
    std::vector<std::string> objects;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      objects.push_back(dialplan::OutboundAnswerJson(dialer, keys[k], tests[k]));
    }
    std::cout << dialplan::JsonArrayLines(objects);
  } else if (keys.size() == 1) {
    std::cout << "Dialing " << keys.front() << " on " << dialer << "\n";
    PrintLines(dialplan::DescribeOutboundTest(tests.front()));
  } else {
    PrintDialRows(dialer, keys, tests);
  }
  return allReached ? int(kOk) : int(kNoTarget);
}

int RunInbound(const std::string& planPath, const std::string& trunk, const std::string& caller,
               const std::string& called, bool json) {
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  const std::string token = InboundToken(trunk);
  if (!dialplan::FindInboundRoute(file->plan, token)) {
    const std::string reason = trunk + " has no inbound call route in this " +
                               std::string(file->config ? "configuration" : "file") + ".";
    if (json) {
      std::cout << dialplan::JsonArrayLines({NoInboundRouteJson(trunk, caller, called, reason)});
    } else {
      std::cout << "Call from " << caller << " to " << called << " arriving on " << trunk << "\n" << reason << "\n";
    }
    return kNoTarget;
  }
  const dialplan::InboundTest test = dialplan::TestInbound(file->plan, token, caller, called);
  if (json) {
    std::cout << dialplan::JsonArrayLines({dialplan::InboundAnswerJson(trunk, caller, called, test)});
  } else {
    std::cout << "Call from " << caller << " to " << called << " arriving on " << trunk << "\n";
    PrintLines(dialplan::DescribeInboundTest(test));
  }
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
    const std::string own = file.areaCode.empty() ? dialplan::AreaCodeInPlan(file.plan) : file.areaCode;
    if (!own.empty()) areaCode = own;
  }
  std::vector<dialplan::CallsTable> tables;
  for (const dialplan::PlanFile& file : files) tables.push_back(dialplan::BuildCallsTable(file.plan, areaCode));
  if (tables.size() == 1) {
    if (json) {
      std::cout << dialplan::JsonArrayLines(dialplan::CallsTableJson(tables.front()));
    } else {
      PrintLines(dialplan::FormatCallsTable(tables.front()));
    }
    return kOk;
  }
  const std::vector<dialplan::CallChange> changes = dialplan::CompareCallsTables(tables[0], tables[1]);
  if (json) {
    std::cout << dialplan::JsonArrayLines(dialplan::CallChangesJson(changes));
  } else {
    PrintLines(dialplan::FormatCallChanges(changes));
  }
  return kOk;
}

}  // namespace routelark::cli
