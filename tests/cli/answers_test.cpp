// SPDX-License-Identifier: Apache-2.0
// The answers of the plan questions over stored plans, byte for byte as
// recorded: the fuzz corpus (the six models' defaults among them), the two
// heavy OBi202 plans, configurations whose settings hold faults of every
// kind and reference loops, and XML plans; and on the corpus and the heavy
// plans, the routing table and dialing on each port, also as JSON, for keys
// a person tries. A change that makes reading, compiling or dialing cheaper
// must leave every byte of them alone. Run with ROUTELARK_RECORD_ANSWERS=1
// to record them anew after a change that is meant to alter an answer, and
// read the difference before committing it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "tests/cli/run_gen.h"

namespace routelark {
namespace {

const QString kAnswers = QStringLiteral(ROUTELARK_ANSWERS_DIR);
const QString kCorpus = QStringLiteral(ROUTELARK_FUZZ_DIR "/corpus");

bool Recording() {
  const char* record = std::getenv("ROUTELARK_RECORD_ANSWERS");
  return record != nullptr && *record == '1';
}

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
  if (Recording()) {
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

// Keys a person tries: the table's own calls with both area codes the
// stored plans use, access codes, speed-dial slots, keys no rule takes and
// a "#" that ends dialing early.
const QStringList kKeys = {
    "911",
    "411",
    "611",
    "5550123",
    "4085550123",
    "4155550123",
    "14085550123",
    "18005550123",
    "011442079460123",
    "883510012345678",
    "192*168*1*20",
    "**0",
    "##",
    "#",
    "***",
    "**114085550123",
    "**214155550123",
    "**9500123456",
    "#14085550123",
    "1",
    "12",
    "0",
    "00",
    "2*3",
    "*",
    "123#",
    "99",
    "**81",
    "8",
};

struct Question {
  std::string_view name;
  QStringList args;  // before the keys and the plan
  bool keys = false;
};

const std::array<Question, 7> kQuestions = {{
    {"calls", {"--calls"}},
    {"calls json", {"--calls", "--json"}},
    {"dial PH1", {"--dial", "PH1"}, true},
    {"dial PH1 json", {"--dial", "PH1", "--json"}, true},
    {"dial PH2", {"--dial", "PH2"}, true},
    {"dial AA", {"--dial", "AA"}, true},
    {"check", {"--check"}},
}};

// The fuzz corpus and the two heavy plans.
std::vector<QString> KeyedPlans() {
  std::vector<QString> plans;
  for (const QString& path : FilesIn(kCorpus + "/config_file") + FilesIn(kCorpus + "/xml_plan")) {
    plans.push_back(path);
  }
  for (const QString& path : FilesIn(kAnswers + "/plans")) {
    if (path.section('/', -1).startsWith("heavy-")) plans.push_back(path);
  }
  return plans;
}

// The answers to every question for `plan`, each headed by its name and
// exit status.
std::string Answers(const QString& plan) {
  std::string all;
  for (const Question& q : kQuestions) {
    QStringList args = q.args;
    if (q.keys) args += kKeys;
    args << plan;
    const Result r = RunGen(args);
    all += "== " + std::string(q.name) + ": exit " + std::to_string(r.exitCode) + "\n" + r.out;
  }
  return all;
}

class Answered : public testing::TestWithParam<QString> {};

TEST_P(Answered, AsRecorded) {
  const QFileInfo plan(GetParam());
  const QString recorded =
      kAnswers + "/" + plan.dir().dirName() + "-" + plan.completeBaseName() + ".answers";
  const std::string answers = Answers(plan.absoluteFilePath());
  ASSERT_NE(answers.find("== calls: exit"), std::string::npos);
  if (Recording()) {
    WriteFile(recorded, answers);
    return;
  }
  ASSERT_TRUE(QFileInfo::exists(recorded)) << recorded.toStdString();
  EXPECT_EQ(answers, ReadFile(recorded)) << recorded.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Plans, Answered, testing::ValuesIn(KeyedPlans()),
                         [](const testing::TestParamInfo<QString>& info) {
                           const QFileInfo file(info.param);
                           std::string name =
                               (file.dir().dirName() + "_" + file.completeBaseName()).toStdString();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace routelark
