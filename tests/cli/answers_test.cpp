// SPDX-License-Identifier: Apache-2.0
// The answers of the plan questions, byte for byte as recorded: the
// routing table, dialing on each port and both as JSON, over the stored
// configurations and XML plans. A faster way to answer must answer the
// same. ROUTELARK_WRITE_ANSWERS=1 records the answers anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstdlib>
#include <string_view>

#include "tests/cli/run_gen.h"

namespace routelark {
namespace {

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

// Every plan stored for the fuzzers and for this test.
std::vector<QString> Plans() {
  std::vector<QString> plans;
  for (const QString& dir :
       {QString(ROUTELARK_FUZZ_DIR "/corpus/config_file"),
        QString(ROUTELARK_FUZZ_DIR "/corpus/xml_plan"), QString(ROUTELARK_ANSWERS_DIR)}) {
    for (const QFileInfo& file : QDir(dir).entryInfoList({"*.cfg", "*.xml"}, QDir::Files)) {
      plans.push_back(file.absoluteFilePath());
    }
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
  const QString recorded = QString(ROUTELARK_ANSWERS_DIR "/") + plan.dir().dirName() + "-" +
                           plan.completeBaseName() + ".answers";
  const std::string answers = Answers(plan.absoluteFilePath());
  ASSERT_NE(answers.find("== calls: exit"), std::string::npos);
  if (const char* write = std::getenv("ROUTELARK_WRITE_ANSWERS"); write && *write == '1') {
    WriteFile(recorded, answers);
    return;
  }
  ASSERT_TRUE(QFileInfo::exists(recorded)) << recorded.toStdString();
  EXPECT_EQ(answers, ReadFile(recorded)) << recorded.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Plans, Answered, testing::ValuesIn(Plans()),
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
