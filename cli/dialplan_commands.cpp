// SPDX-License-Identifier: Apache-2.0
#include "cli/dialplan_commands.h"

#include <cctype>

#include "cli/exit_codes.h"
#include "cli/messages.h"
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

void AppendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) (out += line) += '\n';
}

// toupper is undefined for negative values other than EOF, so a byte above 127 has to pass through
// unsigned char first.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A plan generated from a configuration goes by its model's name; a plan without one goes by the
// name of its input.
std::string PlanName(const dialplan::PlanFile& file, const std::string& path) {
  return file.config ? std::string(DeviceNames[file.config->DeviceModel]) : InputName(path);
}

// The answer is written first; a failed write outweighs what it says.
int Answered(const std::string& text, int code) { return WorseOf(code, WriteAnswer(text)); }

// Several keys on one port: a row each, "!" before a call not placed.
std::string DialRows(const std::string& port, const std::vector<std::string>& keys,
                     const std::vector<dialplan::OutboundTest>& tests) {
  // tests[k] must be the answer to keys[k]: the two lists are walked with one index, and their
  // lengths are not compared here.
  std::string out = "Dialing on " + port + "\n";
  std::vector<std::vector<std::string>> rows = {{"Keys", "Answer"}};
  // One list serves all the rows and then the legend, so the legend can be added only after the
  // last CellText call.
  std::vector<dialplan::ModelChoices> marks;
  bool notPlaced = false;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const dialplan::AnswerSummary summary = dialplan::SummarizeOutbound(tests[k]);
    rows.push_back({keys[k], dialplan::CellText(summary, marks)});
    // One call that is not placed is enough to set this for the whole table, and a later success
    // does not clear it.
    notPlaced |= summary.outcome != dialplan::Outcome::Reached;
  }
  std::vector<std::string> lines = dialplan::AlignColumns(rows);
  // The legend comes after the alignment, so its text does not take part in the column widths.
  dialplan::AddMarkLegend(lines, notPlaced, marks);
  AppendLines(out, lines);
  return out;
}

// The trunk as it names itself: "SP1", "OBiTALK".
std::string TrunkNameOf(const std::string& typed) {
  // Upper case makes "sp1" and "SP1" one name; the mixed case of OBiTALK is then put back for the
  // answers.
  const std::string name = Upper(typed);
  return name == "OBITALK" ? std::string("OBiTALK") : name;
}

// The area code of a plan's numbers: the configuration's, else the one its
// routes use.
std::string AreaCodeOf(const dialplan::PlanFile& file) {
  return file.areaCode.empty() ? dialplan::AreaCodeInPlan(file.plan) : file.areaCode;
}

// A port whose plan does not read answers every call so; calls that reach
// nothing are answers like any other.
bool Unreadable(const dialplan::CallsTable& table) {
  for (const dialplan::CallRow& row : table.rows) {
    for (const dialplan::CallCell& cell : row.cells) {
      if (cell.test.error) return true;
    }
  }
  return false;
}

}  // namespace

// The result is the key under which the plan is searched, so "ph1" gives "PH1". The command line
// tests a PORT with this too, before any plan is loaded.
std::optional<std::string> DialerOf(const std::string& port) {
  const std::string name = Upper(port);
  if (name == "PH1" || name == "PH2") return name;
  if (name == "AA") return std::string(dialplan::kAutoAttendantDialer);
  return std::nullopt;
}

std::optional<std::string> InboundTokenOf(const std::string& trunk) {
  const std::string name = Upper(trunk);
  // OBiTALK is taken out before the trunk lookup, because its route token is fixed here and not
  // derived from a trunk name.
  if (name == "OBITALK") return "pp";
  if (TrunkIndexOf(name) == kNoTrunk) return std::nullopt;
  return RouteToken(name);
}

// The checks run from cheap to costly: the port's name, then the file, then whether this plan has
// that port. Nothing goes to standard output until all three have passed.
int RunDial(const std::string& planPath, const std::string& port,
            const std::vector<std::string>& keys, bool json) {
  const std::optional<std::string> dialer = DialerOf(port);
  if (!dialer) return kUsage;
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  // A port name can be well formed and still be absent from this plan, as PH2 is on a model with
  // one phone port. That counts as a usage error, not as a call that reached nothing.
  if (!dialplan::FindDialer(file->plan, *dialer)) {
    ReportProgram(PlanName(*file, planPath) + " has no phone port " + *dialer);
    return kUsage;
  }
  // The dialer is prepared once and shared by all the keys, so its error, if there is one,
  // concerns the whole run and is looked at after the loop.
  const dialplan::PreparedDialer prepared = dialplan::PrepareDialer(file->plan, *dialer);
  std::vector<dialplan::OutboundTest> tests;
  bool allReached = true;
  for (const std::string& k : keys) {
    tests.push_back(dialplan::TestOutbound(prepared, k));
    // One number that misses its target makes this false for good: with two keys of which the
    // second fails, the run ends with kNoTarget although the first was placed.
    allReached &= dialplan::OutboundReachedTarget(tests.back());
  }
  std::string out;
  if (json) {
    std::vector<std::string> objects;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      objects.push_back(dialplan::OutboundAnswerJson(*dialer, keys[k], tests[k]));
    }
    out = dialplan::JsonArrayLines(objects);
  } else if (keys.size() == 1) {
    // A single number gets the full description of its test; several numbers get the short table,
    // one row each.
    out = "Dialing " + keys.front() + " on " + *dialer + "\n";
    AppendLines(out, dialplan::DescribeOutboundTest(tests.front()));
  } else {
    out = DialRows(*dialer, keys, tests);
  }
  // An unreadable map or route is tested before the targets, because in that case a missed target
  // says nothing about the number. The answer is printed either way.
  if (prepared.error) return Answered(out, kUnreadablePlan);
  return Answered(out, allReached ? kOk : kNoTarget);
}

// The heading and the JSON use the trunk's display name, while the plan is searched by its route
// token, so both forms are derived from the typed name.
int RunInbound(const std::string& planPath, const std::string& trunk, const std::string& caller,
               const std::string& called, bool json) {
  const std::optional<std::string> token = InboundTokenOf(trunk);
  if (!token) return kUsage;
  const std::optional<dialplan::PlanFile> file = LoadPlanInput(planPath);
  if (!file) return kFailure;
  const std::string name = TrunkNameOf(trunk);
  const std::string heading =
      "Call from " + caller + " to " + called + " arriving on " + name + "\n";
  std::string missing;
  // VG trunks have a valid token, so InboundTokenOf lets them pass. They are caught here, ahead of
  // the search in the plan, to get the message that holds for any plan.
  if (IsVoiceGateway(TrunkIndexOf(name))) {
    missing = name + " has no inbound call route: VG trunks never have one.";
  } else if (!dialplan::FindInboundRoute(file->plan, *token)) {
    missing = name + " has no inbound call route in this " +
              (file->config ? "configuration" : "file") + ".";
  }
  // A trunk without a route is an answer, not a failure: it goes to standard output in the chosen
  // form and ends with kNoTarget. Returning here also keeps TestInbound from running without a
  // route.
  if (!missing.empty()) {
    return Answered(json ? dialplan::JsonArrayLines(
                               {dialplan::NoInboundRouteJson(name, caller, called, missing)})
                         : heading + missing + "\n",
                    kNoTarget);
  }
  const dialplan::InboundTest test = dialplan::TestInbound(file->plan, *token, caller, called);
  std::string out;
  if (json) {
    out = dialplan::JsonArrayLines({dialplan::InboundAnswerJson(name, caller, called, test)});
  } else {
    out = heading;
    AppendLines(out, dialplan::DescribeInboundTest(test));
  }
  if (test.error) return Answered(out, kUnreadablePlan);
  return Answered(out, dialplan::InboundReachedTarget(test) ? kOk : kNoTarget);
}

int RunChanges(const std::string& oldPath, const std::string& newPath, bool json) {
  const std::optional<dialplan::PlanFile> before = LoadPlanInput(oldPath);
  const std::optional<dialplan::PlanFile> after = LoadPlanInput(newPath);
  // Both files have been tried by now, so a first plan that fails does not keep the second from
  // being read.
  if (!before || !after) return kFailure;
  // Both tables dial the same numbers: the area code of the last plan that names one.
  std::string areaCode = AreaCodeOf(*after);
  // The new plan has the first say. If it names no area code and the old one uses 408, both tables
  // are built with 408; with different codes the rows would differ by number and not by answer.
  if (areaCode.empty()) areaCode = AreaCodeOf(*before);
  const dialplan::CallsTable old = dialplan::BuildCallsTable(before->plan, areaCode);
  const dialplan::CallsTable edited = dialplan::BuildCallsTable(after->plan, areaCode);
  const std::vector<dialplan::CallChange> changes = dialplan::CompareCallsTables(old, edited);
  std::string out;
  if (json) {
    out = dialplan::JsonArrayLines(dialplan::CallChangesJson(changes));
  } else {
    AppendLines(out, dialplan::FormatCallChanges(changes));
  }
  // Differences alone leave the status at kOk. It changes when a cell of either table carries an
  // error, since the comparison then includes calls that could not be worked out.
  return Answered(out, Unreadable(old) || Unreadable(edited) ? kUnreadablePlan : kOk);
}

// Success needs both lists empty: no text that fails to read and nothing missing. With json the
// text stays empty and the objects carry the answer; otherwise it is the other way round.
PlanAnswer AnswerCheck(const dialplan::PlanFile& file, bool json) {
  const std::vector<dialplan::PlanError> errors = dialplan::CheckPlanFile(file);
  PlanAnswer answer;
  answer.code = errors.empty() && file.missing.empty() ? kOk : kSyntaxErrors;
  if (json) {
    answer.objects = {dialplan::CheckAnswerJson(errors, file.missing)};
    return answer;
  }
  for (const std::string& missing : file.missing) (answer.text += "Missing: " + missing) += '\n';
  for (const dialplan::PlanError& error : errors) (answer.text += error.Text()) += '\n';
  // This line appears only on success, so a run without problems still prints something.
  if (answer.code == kOk) answer.text += "Every digit map and call route reads correctly.\n";
  return answer;
}

PlanAnswer AnswerCalls(const dialplan::PlanFile& file, bool json) {
  // The area code comes from this plan alone, unlike in RunChanges, where two plans have to share
  // one.
  const dialplan::CallsTable table = dialplan::BuildCallsTable(file.plan, AreaCodeOf(file));
  PlanAnswer answer;
  answer.code = Unreadable(table) ? kUnreadablePlan : kOk;
  if (json) {
    answer.objects = dialplan::CallsTableJson(table);
  } else {
    AppendLines(answer.text, dialplan::FormatCallsTable(table));
  }
  return answer;
}

}  // namespace routelark::cli
