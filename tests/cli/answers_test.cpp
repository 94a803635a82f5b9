// SPDX-License-Identifier: Apache-2.0
// The answers of the plan questions over stored plans, byte for byte as
// recorded: the fuzz corpus (the six models' defaults among them), the two
// heavy OBi202 plans, configurations whose settings hold faults of every
// kind and reference loops, and XML plans. A change that makes reading or
// compiling cheaper must leave every byte of them alone. Run with
// ROUTELARK_RECORD_ANSWERS=1 to record them anew after a change that is
// meant to alter an answer, and read the difference before committing it.
#include <QDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/cli/run_gen.h"

namespace routelark {
namespace {

const QString kAnswers = QStringLiteral(ROUTELARK_CLI_TESTS_DIR "/answers");
const QString kCorpus = QStringLiteral(ROUTELARK_TESTS_DIR "/fuzz/corpus");

QStringList FilesIn(const QString& folder) {
  QStringList paths;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
    paths.append(folder + '/' + name);
  }
  return paths;
}

// Every plan, the faulty ones last so that a plain filter can leave them
// out.
QStringList Plans(bool withFaults) {
  QStringList plans = FilesIn(kCorpus + "/config_file") + FilesIn(kCorpus + "/xml_plan");
  for (const QString& path : FilesIn(kAnswers + "/plans")) {
    if (withFaults || !path.section('/', -1).startsWith("faults-")) plans.append(path);
  }
  return plans;
}

// What a run shows, with the folders of the stored plans left out of the
// names so that the record does not depend on where the clone lies.
std::string Shown(const Result& result) {
  std::string shown = result.out + "--- standard error\n" + result.err + "--- exit status " +
                      std::to_string(result.exitCode) + "\n";
  for (const QString& folder : {kAnswers + "/plans/", kCorpus + "/"}) {
    const std::string prefix = folder.toStdString();
    for (std::size_t at; (at = shown.find(prefix)) != std::string::npos;) {
      shown.erase(at, prefix.size());
    }
  }
  return shown;
}

void ExpectRecorded(const QString& name, const std::string& shown) {
  const QString path = kAnswers + '/' + name + ".txt";
  if (std::getenv("ROUTELARK_RECORD_ANSWERS")) {
    WriteFile(path, shown);
    return;
  }
  const std::string recorded = ReadFile(path);
  if (recorded == shown) return;
  std::istringstream want(recorded);
  std::istringstream got(shown);
  std::string wantLine;
  std::string gotLine;
  for (int line = 1;; ++line) {
    const bool more = bool(std::getline(want, wantLine));
    const bool moreGot = bool(std::getline(got, gotLine));
    if (!more && !moreGot) break;
    if (wantLine != gotLine || more != moreGot) {
      ADD_FAILURE() << name.toStdString() << ".txt differs first at line " << line
                    << "\n  recorded: " << (more ? wantLine : "(the end)")
                    << "\n  now:      " << (moreGot ? gotLine : "(the end)");
      return;
    }
  }
  ADD_FAILURE() << name.toStdString() << ".txt differs";
}

struct WholePlanQuestion {
  const char* name;
  QStringList args;
  bool withFaults;
};

TEST(RecordedAnswers, QuestionsOverEveryPlan) {
  const WholePlanQuestion questions[] = {
      {"check", {"--check"}, true},
      {"check-json", {"--check", "--json"}, true},
      {"calls", {"--calls"}, false},
  };
  for (const WholePlanQuestion& question : questions) {
    SCOPED_TRACE(question.name);
    ExpectRecorded(question.name, Shown(RunGen(question.args + Plans(question.withFaults))));
  }
}

// One port a plan, in turn, so that every port is dialed on many plans.
TEST(RecordedAnswers, DialingOnThePorts) {
  const char* const ports[] = {"PH1", "PH2", "AA"};
  const QStringList keys = {"911", "18005551234", "5551234", "**1", "011442", "0", "#"};
  const QStringList plans = Plans(false);
  std::string shown;
  for (qsizetype p = 0; p < plans.size(); ++p) {
    const char* port = ports[p % 3];
    const Result result = RunGen(QStringList{"--dial", port} + keys + QStringList{plans[p]});
    shown +=
        "==> " + plans[p].section('/', -1).toStdString() + " " + port + " <==\n" + Shown(result);
  }
  ExpectRecorded("dial", shown);
}

}  // namespace
}  // namespace routelark
