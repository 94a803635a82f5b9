// SPDX-License-Identifier: Apache-2.0
// What routelark-gen says when something is wrong: the program, the file and
// the system's reason on standard error, and an exit status that tells.
#include <QFile>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/cli/run_gen.h"

namespace routelark {
namespace {

// Runs the program with bad arguments, unreadable inputs, unwritable outputs and pipes, and holds
// its messages to the exact text. Exit status 1 stands for a file or write that failed, 2 for
// wrong usage or environment, and 3 for a warning under --strict. Further tests pin the help text,
// make standard output fail for a list of commands, and feed configurations through pipes. Each
// test goes through RunGen, which sets limits and environment for the child alone.
TEST_F(Cli, MessagesNameTheProgramTheFileAndTheReason) {
  const QString plan = Path("plan.cfg");
  WriteFile(plan, WriteConfigurationFile(DefaultConfiguration(Model::OBi202)));
  // Well-formed XML with no parameters in it. Read as a CONFIG it is not an error: it yields a
  // default plan and a warning, which the cases use with and without --strict.
  WriteFile(Path("export.xml"), "<?xml version=\"1.0\"?>\n<ParameterList>\n</ParameterList>\n");
  const std::string dir = dir_.path().toStdString();
  const std::string see = " (see routelark-gen --help)\n";
  // An empty err normally means that only the status is checked. A name without a suffix gets
  // .cfg, and the message shows the completed name. The largest time accepted, 253402300799, is
  // the last second of the year 9999 in UTC, so the 14-digit value is out of range.
  const struct {
    QStringList args;
    QStringList environment;
    int code;
    std::string err;
  } cases[] = {
      {{Path("nosuch.cfg")},
       {},
       1,
       "routelark-gen: " + dir +
           "/nosuch.cfg: Unable to open Configuration file: No such file or directory\n"},
      {{Path("nosuch")},
       {},
       1,
       "routelark-gen: " + dir +
           "/nosuch.cfg: Unable to open Configuration file: No such file or directory\n"},
      {{"--check", Path("nosuch.xml")},
       {},
       1,
       "routelark-gen: " + dir +
           "/nosuch.xml: Unable to open XML file: No such file or directory\n"},
      {{"-o", Path("nodir/x.xml"), plan},
       {},
       1,
       "routelark-gen: " + dir +
           "/nodir/x.xml: Unable to create XML file: No such file or directory\n"},
      {{"-f", "text", "-o", dir_.path(), plan},
       {},
       1,
       "routelark-gen: " + dir + ": Unable to create Text file: Is a directory\n"},
      {{"-f", "cfg", Path("export.xml")},
       {},
       0,
       "routelark-gen: " + dir +
           "/export.xml: warning: an XML file, not a configuration file: an OBi110 plan with its "
           "defaults\n"},
      {{"--strict", "--quiet", "-f", "cfg", Path("export.xml")}, {}, 3, ""},
      {{plan},
       {"SOURCE_DATE_EPOCH=abc"},
       2,
       "routelark-gen: SOURCE_DATE_EPOCH must be a count of seconds since 1970 (0 to "
       "253402300799), not \"abc\"\n"},
      {{plan}, {"SOURCE_DATE_EPOCH=-1"}, 2, ""},
      {{plan}, {"SOURCE_DATE_EPOCH=99999999999999"}, 2, ""},
      {{"--help-all"}, {}, 2, "routelark-gen: Unknown option 'help-all'." + see},
      {{"--version", "extra"}, {}, 2, "routelark-gen: --version takes nothing else" + see},
      {{"--version", "--quiet"}, {}, 2, "routelark-gen: --version takes nothing else" + see},
      {{"--dial", "PH1", "911", "-o", Path("x"), plan},
       {},
       2,
       "routelark-gen: --output does nothing with --dial" + see},
      {{"--dial", "PH1", "911", "-f", "text", plan},
       {},
       2,
       "routelark-gen: --format does nothing with --dial" + see},
      {{"--defaults", "OBi100", "--strict"},
       {},
       2,
       "routelark-gen: --strict does nothing with --defaults" + see},
      {{"--defaults", "OBi100", "-d", dir_.path()},
       {},
       2,
       "routelark-gen: --directory does nothing with --defaults" + see},
      {{"--quiet", "--calls", plan},
       {},
       2,
       "routelark-gen: --quiet does nothing with --calls" + see},
      {{"--check", "-j", "2", plan},
       {},
       2,
       "routelark-gen: --jobs does nothing with --check" + see},
      {{"--json", plan}, {}, 2, "routelark-gen: --json does nothing with CONFIG" + see},
  };
  for (const auto& c : cases) {
    const Result r = RunGen(c.args, {.input = {}, .environment = c.environment});
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(r.exitCode, c.code);
    // Status 3 is compared even when the expected text is empty, because there --quiet must
    // silence the warning while --strict still turns it into a failure.
    if (!c.err.empty() || c.code == 3) {
      EXPECT_EQ(r.err, c.err);
    }
    // Wrong usage must print nothing a script could take for a result.
    if (c.code == 2) {
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST_F(Cli, HelpNamesTheProgramAndEveryArgument) {
  const QString link = Path("some-other-name");
  // Started through a link, the program sees another name in argv[0]; the usage line must still
  // give its own.
  ASSERT_TRUE(QFile::link(ROUTELARK_GEN, link));
  const Result r = RunGen({"--help"}, {.program = link});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Usage: routelark-gen [options] CONFIG... | [KEYS... | CALLER CALLED] "
                        "PLAN... [NEW-PLAN]\n",
                        0),
            0u)
      << r.out;
  // The newline and two spaces tie each name to the start of its entry, and the space after it
  // keeps the usage line's "KEYS..." from counting as a match.
  for (const char* argument : {"\n  CONFIG ", "\n  PLAN ", "\n  PORT ", "\n  KEYS ", "\n  CALLER ",
                               "\n  CALLED ", "\n  NEW-PLAN "}) {
    EXPECT_NE(r.out.find(argument), std::string::npos) << argument;
  }
  EXPECT_NE(r.out.find("  -h, --help             Show this help and exit.\n"), std::string::npos);
  // Qt's command line parser brings its own help wording, "Displays ...", and a --help-all option;
  // neither may show through.
  EXPECT_EQ(r.out.find("Displays"), std::string::npos);
  EXPECT_EQ(r.out.find("help-all"), std::string::npos);
  EXPECT_EQ(r.out.find("some-other-name"), std::string::npos);
  const Result version = RunGen({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "routelark-gen " ROUTELARK_VERSION "\n");
}

// Standard output into a file that may not grow, as on a full disk: every
// command says it could not write, and fails.
TEST_F(Cli, EveryCommandReportsAFailedWriteToStandardOutput) {
  const QString plan = Path("plan.cfg");
  WriteFile(plan, WriteConfigurationFile(DefaultConfiguration(Model::OBi202)));
  const QStringList commands[] = {
      {"--help"},
      {"--version"},
      {plan},
      {"-f", "text", plan},
      {"--defaults", "OBi100"},
      {"--dial", "PH1", "911", plan},
      {"--dial", "PH1", "911", "5550123", plan},
      {"--json", "--dial", "PH1", "911", plan},
      {"--inbound", "SP1", "5551234567", "5550000", plan},
      {"--check", plan},
      {"--check", plan, plan},
      {"--json", "--check", plan},
      {"--calls", plan},
      {"--json", "--calls", plan},
      {"--changes", plan, plan},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // The size limit applies to files and not to pipes, so standard output must go to a file here
    // while standard error stays readable through its pipe. At a limit of 0 the first byte raises
    // SIGXFSZ, which by default kills the process; only a program that outlives the signal sees
    // the write fail with "File too large" and can exit with 1.
    const Result r = RunGen(
        args, {.input = {}, .environment = {}, .fileSizeLimit = 0, .stdoutFile = Path("out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("routelark-gen: standard output: Unable to write: File too large\n"),
              std::string::npos)
        << r.err;
  }
}

// A pipe the user names (a process substitution, /dev/stdin, a named pipe)
// is read as standard input is, up to a bound.
TEST_F(Cli, NamedPipesAreReadLikeStandardInput) {
  const std::string config = WriteConfigurationFile(DefaultConfiguration(Model::OBi202));
  const QString gen = QString(ROUTELARK_GEN);
  // Bash takes the first argument after the command text as $0, so both calls run the program
  // under test without quoting its path. The inner one's output reaches the outer as a path to a
  // pipe, which plain sh does not offer.
  const Result substituted =
      RunGen({"-c", "\"$0\" -f cfg <(\"$0\" --defaults OBi202)", gen}, {.program = "/bin/bash"});
  EXPECT_EQ(substituted.exitCode, 0) << substituted.err;
  EXPECT_EQ(substituted.out, config);

  const Result stdinByName = RunGen({"-f", "cfg", "/dev/stdin"}, {.input = config});
  EXPECT_EQ(stdinByName.exitCode, 0) << stdinByName.err;
  EXPECT_EQ(stdinByName.out, config);

  const std::string fifo = Path("pipe.cfg").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a named pipe for writing blocks until a reader opens it, and RunGen blocks until the
  // program ends, so the two need separate threads. Closing the descriptor is what lets the reader
  // see the end of the input.
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    EXPECT_EQ(write(fd, config.data(), config.size()), ssize_t(config.size()));
    close(fd);
  });
  // The suffix is added for a pipe as for a plain file: "pipe" finds pipe.cfg.
  const Result named = RunGen({"--check", Path("pipe")});
  writer.join();
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.out, "Every digit map and call route reads correctly.\n");

  const std::size_t limit = std::size_t(64) << 20;
  // The newlines alone fill the 64 MiB, so the configuration in front of them takes the input over
  // the bound. It must be refused whole, not cut off and read.
  const Result tooLarge = RunGen({"-f", "cfg", "-"}, {.input = config + std::string(limit, '\n')});
  EXPECT_EQ(tooLarge.exitCode, 1);
  EXPECT_EQ(tooLarge.err,
            "routelark-gen: standard input: Unable to open Configuration file: File too large (a "
            "pipe gives at most 64 MiB)\n");
  EXPECT_EQ(tooLarge.out, "");
}

}  // namespace
}  // namespace routelark
