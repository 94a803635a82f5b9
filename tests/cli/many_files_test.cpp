// SPDX-License-Identifier: Apache-2.0
// routelark-gen over many files: one output per CONFIG in a folder, the
// questions over several PLANs, a failing file that does not stop the run,
// and memory that stays that of a few files.
#include <QDir>
#include <QFileInfo>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/cli/run_gen.h"

// Writes a set of configuration files into a temporary folder, runs the real program over several
// at once, and checks output files, messages and exit status, where possible against runs over a
// single file. The tests take their inputs from one shared fixture and pick them by position, so
// the order in which it lists them matters. The last test starts the program itself instead of
// through RunGen, because it needs the memory figure that the system reports for a finished child.
extern char** environ;

namespace routelark {
namespace {

// A batch and a single run start at different moments; a fixed time lets their outputs be compared
// byte for byte.
const QStringList kEpoch = {"SOURCE_DATE_EPOCH=1700000000"};

// Positions in the returned list are relied on: the models come first, then warned.cfg at 6 and
// rules.cfg at 7. One test also expects exactly 8 files, so a new file belongs at the end and
// changes that count.
class ManyFiles : public Cli {
 protected:
  // The six models' defaults, one with a warning, one with rules of its own.
  QStringList WriteFleet() {
    QDir(dir_.path()).mkdir("in");
    QStringList paths;
    for (int m = 0; m < kModelCount; ++m) {
      paths << Path("in/" + QString::fromLatin1(DeviceNames[m].data(), 6) + ".cfg");
      WriteFile(paths.back(), WriteConfigurationFile(DefaultConfiguration(m)));
    }
    Configuration warned = DefaultConfiguration(Model::OBi100);
    warned.portFlag(0, PortFlag::NineOneOneEnable) = 1;  // no trunk: one warning
    paths << Path("in/warned.cfg");
    WriteFile(paths.back(), WriteConfigurationFile(warned));
    Configuration rules = DefaultConfiguration(Model::OBi202);
    rules.trunkFlag(Trunk::SP2, TrunkFlag::UserRulesEnable) = 1;
    rules.trunkString(Trunk::SP2, TrunkString::UserRules) = "<:**2>933S0|1900xxxxxxx";
    paths << Path("in/rules.cfg");
    WriteFile(paths.back(), WriteConfigurationFile(rules));
    return paths;
  }
};

TEST_F(ManyFiles, OutputsAreThoseOfOneRunPerFile) {
  const QStringList fleet = WriteFleet();
  const struct {
    const char* format;
    const char* extension;
  } formats[] = {{"xml", ".xml"}, {"text", ".txt"}, {"cfg", ".cfg"}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.format);
    const QString out = Path(QString("out-") + f.format);
    const Result all =
        RunGen(QStringList{"-f", f.format, "-d", out, "-j", "3"} + fleet, {.environment = kEpoch});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_NE(all.err.find("routelark-gen: wrote 8 of 8 files to " + out.toStdString() + "\n"),
              std::string::npos)
        << all.err;
    for (const QString& config : fleet) {
      const Result one = RunGen({"-f", f.format, config}, {.environment = kEpoch});
      ASSERT_EQ(one.exitCode, 0) << one.err;
      // One CONFIG without -d writes to standard output, so those bytes are the reference. Only
      // the last suffix is replaced: in/warned.cfg becomes warned.xml, warned.txt or warned.cfg.
      EXPECT_EQ(ReadFile(out + '/' + QFileInfo(config).completeBaseName() + f.extension), one.out)
          << config.toStdString();
      // Each warning is named by its file.
      for (qsizetype at = 0; (at = qsizetype(one.err.find("warning: ", std::size_t(at)))) >= 0;
           ++at) {
        // Cut from "warning: " to the end of its line, so the check can put the program and file
        // name in front itself. When no warning is left, npos cast to qsizetype is -1 and the loop
        // ends.
        const std::string line = one.err.substr(std::size_t(at), one.err.find('\n', at) - at);
        EXPECT_NE(all.err.find("routelark-gen: " + config.toStdString() + ": " + line + "\n"),
                  std::string::npos)
            << line;
      }
    }
  }
}

TEST_F(ManyFiles, AFailingFileIsNamedAndTheRunGoesOn) {
  const QStringList fleet = WriteFleet();
  const QString out = Path("out");
  QDir(dir_.path()).mkpath("out/OBi110.xml");  // a folder where an output goes
  // A readable file, a missing one, one whose output path is taken by a folder, then a readable
  // one again, which shows that neither failure ends the run. With one job the messages can be
  // compared in this order.
  const QStringList inputs = {fleet[0], Path("in/missing.cfg"), fleet[1], fleet[2]};
  const Result r = RunGen(QStringList{"-d", out, "-j", "1"} + inputs, {.environment = kEpoch});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "routelark-gen: " + Path("in/missing.cfg").toStdString() +
                       ": Unable to open Configuration file: No such file or directory\n"
                       "routelark-gen: " +
                       out.toStdString() +
                       "/OBi110.xml: Unable to create XML file: Is a directory\n"
                       "routelark-gen: wrote 2 of 4 files to " +
                       out.toStdString() + "\n");
  for (const QString& written : {fleet[0], fleet[2]}) {
    const Result one = RunGen({written}, {.environment = kEpoch});
    EXPECT_EQ(ReadFile(out + '/' + QFileInfo(written).completeBaseName() + ".xml"), one.out);
  }
}

TEST_F(ManyFiles, TheExitStatusIsTheWorstOfTheFiles) {
  const QStringList fleet = WriteFleet();
  const QString warned = fleet[6];
  const QString missing = Path("in/missing.cfg");
  // A failed file (1) outranks a warning under --strict (3), so the worst status is not the
  // largest number. The cases share one output folder, so later ones also write over files that
  // earlier ones left.
  const struct {
    QStringList args;
    int code;
  } cases[] = {
      {{fleet[0], fleet[1]}, 0},
      {{"--strict", fleet[0], warned, fleet[1]}, 3},
      {{"--strict", warned, missing, fleet[1]}, 1},
      {{fleet[0], missing}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(RunGen(QStringList{"-d", Path("out")} + c.args).exitCode, c.code);
  }
  // Two CONFIG files of one name would write one output: the second is refused.
  QDir(dir_.path()).mkdir("other");
  QFile::copy(fleet[3], Path("other/OBi100.cfg"));
  const Result same = RunGen({"-d", Path("same"), fleet[0], Path("other/OBi100.cfg")});
  EXPECT_EQ(same.exitCode, 1);
  EXPECT_NE(same.err.find("routelark-gen: " + Path("same/OBi100.xml").toStdString() +
                          ": Unable to create XML file: also the output of " +
                          fleet[0].toStdString() + "\n"),
            std::string::npos)
      << same.err;
  // The refused file must leave the first file's output as it was, so the copied model's name may
  // not appear in it.
  EXPECT_EQ(ReadFile(Path("same/OBi100.xml")).find("OBi200"), std::string::npos);
}

TEST_F(ManyFiles, UsageOfTheFolderAndTheThreads) {
  const QStringList fleet = WriteFleet();
  const QString out = Path("out");
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{fleet[0], fleet[1]}, "several CONFIG files need -d DIR"},
      {{"-j", "2", fleet[0]}, "-j goes with -d DIR"},
      {{"-d", out, "-j", "0", fleet[0]}, "-j takes a number of files from 1 to 1024, not 0"},
      {{"-d", out, "-j", "many", fleet[0]}, "-j takes a number of files"},
      {{"-d", out, "-o", Path("x.xml"), fleet[0]}, "-o and -d exclude each other"},
      {{"-d", out, fleet[0], "-"}, "-d names outputs after CONFIG files, not \"-\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Result r = RunGen(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Usage errors are found before anything is created: even the cases that name this folder leave
  // none behind.
  EXPECT_FALSE(QFileInfo::exists(out));
}

// The answers over several plans, each under its file name, and one JSON
// array whose objects name their file.
TEST_F(ManyFiles, QuestionsOverSeveralPlans) {
  const QStringList fleet = WriteFleet();
  Configuration broken = DefaultConfiguration(Model::OBi110);
  broken.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  broken.trunkString(Trunk::SP1, TrunkString::UserRules) = "(1xx|2";
  const QString brokenPath = Path("in/broken.cfg");
  WriteFile(brokenPath, WriteConfigurationFile(broken));
  const QString missing = Path("in/missing.xml");

  // The missing file gets no heading, only its line on standard error, and blank lines stand
  // between answers, not after the last. Its status 1 wins over the 5 that the broken plan gives
  // below.
  const Result checks = RunGen({"--check", fleet[0], brokenPath, missing, fleet[4]});
  EXPECT_EQ(checks.exitCode, 1);
  EXPECT_EQ(checks.out, "==> " + fleet[0].toStdString() +
                            " <==\nEvery digit map and call route reads correctly.\n\n==> " +
                            brokenPath.toStdString() +
                            " <==\nSP1 User Rules: unbalanced parenthesis at 0\n\n==> " +
                            fleet[4].toStdString() +
                            " <==\nEvery digit map and call route reads correctly.\n");
  EXPECT_EQ(checks.err, "routelark-gen: " + missing.toStdString() +
                            ": Unable to open XML file: No such file or directory\n");
  EXPECT_EQ(RunGen({"--check", fleet[0], brokenPath}).exitCode, 5);

  std::string expected = "[\n";
  for (const QString& plan : {fleet[1], fleet[3]}) {
    const Result one = RunGen({"--json", "--calls", plan});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(one.out.substr(0, 3), "[\n{");
    std::string objects = one.out.substr(2, one.out.size() - 5);  // between "[\n" and "\n]\n"
    const std::string file = "{\"file\":\"" + plan.toStdString() + "\",";
    // Puts the file member at the front of each top-level object, which either starts the text or
    // follows a comma and newline. After an insertion the loop step skips the added text. For a
    // nested brace, subtracting file.size() beforehand leaves a net step of one; the unsigned
    // wraparound cancels out.
    for (std::size_t at = 0; (at = objects.find('{', at)) != std::string::npos; at += file.size()) {
      if (at == 0 || objects.compare(at - 2, 2, ",\n") == 0) {
        objects.replace(at, 1, file);
      } else {
        ++at;
        at -= file.size();
      }
    }
    // A size of 2 means only the opening bracket and newline are there, so the first plan gets no
    // comma.
    expected += (expected.size() > 2 ? ",\n" : "") + objects;
  }
  expected += "\n]\n";
  const Result calls = RunGen({"--json", "--calls", fleet[1], missing, fleet[3]});
  EXPECT_EQ(calls.exitCode, 1);
  EXPECT_EQ(calls.out, expected);
  EXPECT_EQ(RunGen({"--json", "--check", missing}).out, "[]\n");
}

// Peak memory of a run, read from the finished process itself.
long PeakKilobytes(const QStringList& args) {
  std::vector<std::string> strings = {ROUTELARK_GEN};
  for (const QString& arg : args) strings.push_back(arg.toStdString());
  std::vector<char*> argv;
  // Pointers are taken once all strings are in place, since growing the vector could move them and
  // leave argv dangling.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, ROUTELARK_GEN, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  // wait4 reports this one child, while getrusage over children would give the largest of all runs
  // so far. Any failure becomes -1, which the caller's checks for a positive peak reject.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

TEST_F(ManyFiles, MemoryStaysThatOfAFewFiles) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers keep freed memory in quarantine";
#endif
  // Files of a megabyte each: forty of them held at once would take far more.
  Configuration large = DefaultConfiguration(Model::OBi202);
  large.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  // Each round adds 15 characters, so the loop stops after 69,906 rounds at 1,048,590 bytes, just
  // over 1 MiB.
  std::string rules;
  while (rules.size() < (1u << 20)) rules += "<1408:>555xxxx|";
  large.trunkString(Trunk::SP1, TrunkString::UserRules) = rules;
  const std::string bytes = WriteConfigurationFile(large);
  QStringList few = {"-d", Path("few"), "-j", "2", "--quiet"};
  QStringList many = {"-d", Path("many"), "-j", "2", "--quiet"};
  for (int i = 0; i < 40; ++i) {
    const QString path = Path(QString("large%1.cfg").arg(i));
    WriteFile(path, bytes);
    // The first two files go to both runs, and both use two jobs, so only the number of files
    // differs.
    if (i < 2) few << path;
    many << path;
  }
  const long fewPeak = PeakKilobytes(few);
  const long manyPeak = PeakKilobytes(many);
  ASSERT_GT(fewPeak, 0);
  ASSERT_GT(manyPeak, 0);
  // The 38 further files hold over 38 MiB of input, so keeping them all would far exceed the 8 MiB
  // of slack.
  EXPECT_LT(manyPeak, fewPeak + 8 * 1024)
      << "peak of 2 files " << fewPeak << " kB, of 40 " << manyPeak << " kB";
  EXPECT_EQ(QDir(Path("many")).entryList(QDir::Files).size(), 40);
}

}  // namespace
}  // namespace routelark
