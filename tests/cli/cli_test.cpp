// SPDX-License-Identifier: Apache-2.0
// routelark-gen as a script sees it: arguments in; bytes, messages and exit
// codes out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <fstream>
#include <iterator>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/cli/run_gen.h"
#include "tests/private_terminal.h"

namespace routelark {
namespace {

// Two runs make a round trip: the first prints the OBi110 defaults as a configuration file, the
// second takes that output as its input. Comparing with WriteConfigurationFile ties the program to
// the library's writer, so a change in the format moves both sides together; only the literal
// prefix below holds the format itself still.
TEST_F(Cli, DefaultsWriteTheFullConfigurationFile) {
  const Result r = RunGen({"--defaults", "OBi110"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, WriteConfigurationFile(DefaultConfiguration(Model::OBi110)));
  // The 23 bytes are three lines with their CR LF: 8 for the model, 4 for "26" and 11 for
  // "SP1Enable".
  EXPECT_EQ(r.out.substr(0, 23), "OBi110\r\n26\r\nSP1Enable\r\n");
  // Reading it back, through standard input, reproduces it byte for byte.
  const Result again =
      RunGen({"-f", "cfg", "-"}, {.input = r.out, .environment = {}, .fileSizeLimit = -1});
  // A failed second run ends the test here with its own message, rather than as a long mismatch of
  // two files.
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, r.out);
}

// The run is given "plan", a path at which the test puts no file, so it can succeed only by trying
// "plan.cfg". Equal bytes in the copy also show that cfg to cfg changes nothing in a default plan.
TEST_F(Cli, ConfigWithoutExtensionGetsCfg) {
  WriteFile(Path("plan.cfg"), WriteConfigurationFile(DefaultConfiguration(Model::OBi202)));
  const Result r = RunGen({"-f", "cfg", "-o", Path("copy.cfg"), Path("plan")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(Path("copy.cfg")), ReadFile(Path("plan.cfg")));
}

TEST_F(Cli, UsageErrorsAndUnreadableInput) {
  // Exit code 2 stands for a command line that makes no sense, 1 for a file that cannot be opened.
  // A folder given as CONFIG belongs to the second kind: it exists, but is not a configuration.
  const struct {
    QStringList args;
    int code;
    const char* message;
  } cases[] = {
      {{}, 2, "expected CONFIG"},
      {{"a.cfg", "b.cfg"}, 2, "several CONFIG files need -d DIR"},
      {{"--defaults", "OBi999"}, 2, "unknown model"},
      {{"-f", "pdf", "a.cfg"}, 2, "unknown format"},
      {{"--no-such-option", "a.cfg"}, 2, "no-such-option"},
      {{"/nonexistent/plan.cfg"}, 1, "Unable to open Configuration file"},
      {{QDir::tempPath()}, 1, "Unable to open Configuration file"},
  };
  for (const auto& c : cases) {
    const Result r = RunGen(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
    // The message is only searched for, so text around it may change without breaking the test.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Besides a regular file, only a pipe is read, as standard input is: a
// device may never end. Sockets and devices are refused at once, also
// behind a link.
TEST_F(Cli, SocketsAndDevicesAreNotRead) {
  const std::string socketPath = Path("socket.cfg").toStdString();
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The zeroed address matters below: copy() adds no terminating null, so the null after the path
  // is one of these zeros. The size check, strictly less than sun_path, keeps room for it.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // bind() alone puts the socket file in the folder. Nothing listens or connects, since the run
  // has to refuse the file by its kind.
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // The link ends in .cfg and leads to a device that never reports an end, so judging the name, or
  // the link instead of what it points to, would not be enough to refuse it.
  ASSERT_EQ(symlink("/dev/zero", Path("zero.cfg").toLocal8Bit().constData()), 0);
  // What an unbounded read of /dev/zero may take before the run fails.
  const QStringList bounded = {"ASAN_OPTIONS=hard_rss_limit_mb=1024:allocator_may_return_null=1"};
  // The third name has no file of its own: "zero" becomes "zero.cfg" by the added extension, and
  // the refusal has to hold on that path too.
  for (const char* name : {"socket.cfg", "zero.cfg", "zero"}) {
    SCOPED_TRACE(name);
    // Should the device be read after all, three limits end the run instead of stalling the suite:
    // the memory bound in the environment, 10 seconds, and an address space of 2L << 30, that is 2
    // GiB.
    const Result r = RunGen({"-f", "cfg", Path(name)}, {.input = {},
                                                        .environment = bounded,
                                                        .fileSizeLimit = -1,
                                                        .asNobody = false,
                                                        .timeoutMs = 10000,
                                                        .addressSpaceLimit = 2L << 30});
    EXPECT_EQ(r.exitCode, 1);
    // The message names the file that was tried, not the argument: for "zero" the expected path is
    // that of "zero.cfg".
    const QString read = QString(name) == "zero" ? Path("zero.cfg") : Path(name);
    EXPECT_EQ(r.err, "routelark-gen: " + read.toStdString() +
                         ": Unable to open Configuration file: Not a regular file\n");
    EXPECT_EQ(r.out, "");
  }
  close(listener);
}

// Each row asks for an output that cannot be completed and expects exit code 1. Rows that aim at
// the existing file also demand its old content back, which rules out writing straight into it: a
// write cut short would already have destroyed that content.
TEST_F(Cli, FailedWritesLeaveTheTargetAlone) {
  const std::string old = "old content\r\n";
  WriteFile(Path("target.xml"), old);
  QDir(dir_.path()).mkdir("folder");
  const struct {
    const char* name;
    QStringList args;
    RunOptions options;
    // Empty for the rows that have no earlier file to compare; the loop then skips the content
    // check.
    QString target;
    const char* message;
  } cases[] = {
      {"missing folder",
       {"--defaults", "OBi100", "-o", Path("no/such/dir/x.cfg")},
       {},
       {},
       "Unable to create Configuration file"},
      {"path is a folder",
       {"--defaults", "OBi100", "-o", Path("folder")},
       {},
       {},
       "Unable to create Configuration file"},
      {"full disk, xml",
       {"-f", "xml", "-o", Path("target.xml"), "-"},
       {.input = WriteConfigurationFile(DefaultConfiguration(Model::OBi202)),
        .environment = {},
        .fileSizeLimit = 100},
       Path("target.xml"),
       "Unable to create XML file"},
      {"full disk, text",
       {"-f", "text", "-o", Path("target.xml"), "-"},
       {.input = WriteConfigurationFile(DefaultConfiguration(Model::OBi202)),
        .environment = {},
        .fileSizeLimit = 100},
       Path("target.xml"),
       "Unable to create Text file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The "full disk" rows need no full disk: with a file size limit of 100, the output of a whole
    // OBi202 plan breaks off midway, after the write has begun.
    const Result r = RunGen(c.args, c.options);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (!c.target.isEmpty()) {
      EXPECT_EQ(ReadFile(c.target), old);
    }
  }
  // The folder named as the output file must still be a folder, not have been replaced by a file.
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
}

// Runs the program on arguments given as raw bytes, as a shell passes
// them; its messages go to a file in the test's folder. The exit status.
int RunOnBytes(const std::vector<std::string>& args, const std::string& messages) {
  // These strings own the bytes that argv points into. The list has to be complete before the
  // pointers are taken, as a later insertion could move the strings and leave the pointers
  // dangling.
  std::vector<std::string> strings = {ROUTELARK_GEN};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  // The null pointer marks the end of the arguments; posix_spawn gets no count.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // O_TRUNC empties the file at each run, so reading it afterwards gives the messages of the
  // latest run alone. Standard output is not redirected.
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, messages.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ROUTELARK_GEN, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  // The order counts: pid means something only if the spawn succeeded, and status only if waitpid
  // returned that child. A program ended by a signal has no exit code and gives -1 as well, which
  // no expected code equals.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Names that begin with a dot are left out, which drops "." and ".." but hidden files too. A
// folder that cannot be opened gives an empty set. The set sorts the names, so the order in which
// readdir returns them does not matter.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* listing = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      if (entry->d_name[0] != '.') names.insert(entry->d_name);
    }
    closedir(listing);
  }
  return names;
}

// A file that cannot be opened reads as an empty string, without an error. A check that some text
// is absent therefore needs a second one that the file is there.
std::string BytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A name that is not UTF-8 (Latin-1 bytes, as older systems write them)
// reaches the file system byte for byte: the file is read, the output lands
// under the very bytes asked for, and a message names the file as given.
TEST_F(Cli, NamesInAnyEncodingAreTheFileSystemsOwnBytes) {
  const std::string dir = Path("").toStdString();
  // The byte E9 opens a three-byte sequence in UTF-8, and the dot after it cannot continue one, so
  // the name is invalid as UTF-8. The dot also ends the hex escape, which would otherwise swallow
  // any hex digits that follow it.
  const std::string config = dir + "/caf\xe9.cfg";
  const std::string messages = dir + "/messages";
  {
    // The braces around this stream close it, and so flush it, before the program opens the file.
    std::ofstream out(config, std::ios::binary);
    out << WriteConfigurationFile(DefaultConfiguration(Model::OBi110));
  }
  const std::string output = dir + "/sortie\xe9.xml";
  EXPECT_EQ(RunOnBytes({"--quiet", "-o", output, config}, messages), 0) << BytesOf(messages);
  EXPECT_NE(BytesOf(output).find("<ParameterList"), std::string::npos);
  // Written again over itself: replaced, not written beside it.
  EXPECT_EQ(RunOnBytes({"--quiet", "-f", "text", "-o", output, config}, messages), 0);
  // The text report replaced the XML: -f decides the format even though the output name ends in
  // .xml. An absent file would pass this line too; the listing below shows that the file exists.
  EXPECT_EQ(BytesOf(output).find("<ParameterList"), std::string::npos);
  // An exact set, so a second output under a re-encoded name would show up as an extra entry. The
  // parentheses keep the macro from taking the commas within the braces as separators of its
  // arguments.
  EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"caf\xe9.cfg", "messages", "sortie\xe9.xml"}));

  // The test does not create this folder: the run has to, under the same raw bytes. Within it the
  // output keeps the configuration's base name and changes .cfg to .xml.
  EXPECT_EQ(RunOnBytes({"--quiet", "-d", dir + "/out\xe9", config}, messages), 0);
  EXPECT_NE(BytesOf(dir + "/out\xe9/caf\xe9.xml").find("<ParameterList"), std::string::npos);

  EXPECT_EQ(RunOnBytes({"--check", dir + "/absent\xe9.cfg"}, messages), 1);
  // Compared whole, so the E9 byte has to come out of the message unescaped and unconverted.
  EXPECT_EQ(BytesOf(messages), "routelark-gen: " + dir + "/absent\xe9.cfg: Unable to open " +
                                   "Configuration file: No such file or directory\n");
  // Qt cannot name these files to remove them.
  for (const char* name : {"/out\xe9/caf\xe9.xml", "/caf\xe9.cfg", "/sortie\xe9.xml"})
    unlink((dir + name).c_str());
  // rmdir removes only an empty folder, hence after the loop has unlinked the file in it.
  rmdir((dir + "/out\xe9").c_str());
}

TEST_F(Cli, FoldersAndFilesWithoutPermission) {
  // A folder that only its owner, root, may write to, and a file nobody may read.
  char pattern[] = "/tmp/routelark-cli-XXXXXX";
  // mkdtemp overwrites the X's in place with the name it chose, which is why pattern is a writable
  // array and is copied into dir only afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const QString dir = pattern;
  WriteFile(dir + "/old.xml", "old\r\n");
  WriteFile(dir + "/locked.cfg", WriteConfigurationFile(DefaultConfiguration(Model::OBi110)));
  // With mode 0, opening the file is denied to a user other than root, so the third run below gets
  // "Permission denied".
  ASSERT_EQ(chmod((dir + "/locked.cfg").toLocal8Bit().constData(), 0), 0);
  // mkdtemp makes the folder with mode 0700. With 0755 another user can enter it and reach the
  // files by path, yet still not create or replace anything there. Without this step the runs
  // would fail on entering the folder, before the cases meant here.
  ASSERT_EQ(chmod(pattern, 0755), 0);
  const RunOptions nobody{.input = WriteConfigurationFile(DefaultConfiguration(Model::OBi110)),
                          .environment = {},
                          .fileSizeLimit = -1,
                          .asNobody = true};

  // An existing target that the user may not write is reported as such by name, and its content
  // stays.
  Result r = RunGen({"-o", dir + "/old.xml", "-"}, nobody);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "routelark-gen: " + dir.toStdString() +
                       "/old.xml: Unable to create XML file: Existing file " + dir.toStdString() +
                       "/old.xml is not writable\n");
  EXPECT_EQ(ReadFile(dir + "/old.xml"), "old\r\n");
  // Here there is no old file, so creating the new one is what the folder forbids. Nothing may be
  // left under the target's name.
  r = RunGen({"-f", "text", "-o", dir + "/new.txt", "-"}, nobody);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(QFileInfo::exists(dir + "/new.txt"));
  r = RunGen({"-f", "cfg", dir + "/locked.cfg"}, nobody);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "routelark-gen: " + dir.toStdString() +
                       "/locked.cfg: Unable to open Configuration file: Permission denied\n");
  // The folder comes from mkdtemp, not from Path(), so the test removes it itself.
  QDir(dir).removeRecursively();
}

// In a folder anyone may write to but with the sticky bit, as /tmp, a file
// of another user cannot be replaced: the new file is written beside it,
// and only putting it in the old one's place fails. That is a failure too.
TEST_F(Cli, AReplacementThatCannotTakeThePlaceIsAFailure) {
  // The file must belong to someone other than the user the run has, and the folder too, since the
  // sticky bit lets the owner of either one replace the file. Root as the owner of both gives
  // that.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own the file that nobody cannot replace";
  char pattern[] = "/tmp/routelark-sticky-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const QString dir = pattern;
  ASSERT_EQ(chmod(pattern, 01777), 0);
  WriteFile(dir + "/root.xml", "old\r\n");
  // Mode 0666 lets the run's user write the file itself, so the run gets past the "is not
  // writable" refusal of the test above and fails only at the replacement.
  ASSERT_EQ(chmod((dir + "/root.xml").toLocal8Bit().constData(), 0666), 0);
  const Result r = RunGen({"-o", dir + "/root.xml", "-"},
                          {.input = WriteConfigurationFile(DefaultConfiguration(Model::OBi110)),
                           .environment = {},
                           .fileSizeLimit = -1,
                           .asNobody = true});
  EXPECT_EQ(r.exitCode, 1);
  // "Operation not permitted" is the system's text for EPERM, the error a rename over another
  // user's file gives in a sticky folder; a plain lack of permission would read "Permission
  // denied".
  EXPECT_EQ(r.err, "routelark-gen: " + (dir + "/root.xml").toStdString() +
                       ": Unable to create XML file: Operation not permitted\n");
  EXPECT_EQ(ReadFile(dir + "/root.xml"), "old\r\n");
  // Hidden files are listed as well, so a temporary file left behind by the failed replacement
  // would be found even if its name began with a dot.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"root.xml"});
  QDir(dir).removeRecursively();
}

TEST_F(Cli, EmptyConfigReadsAsEmptyLinesWithAWarning) {
  WriteFile(Path("empty.cfg"), "");
  Configuration expected = DefaultConfiguration(Model::OBi110);
  // An empty file does not read as exactly the default plan: the single stage settings come out
  // empty, so they are cleared in the expected value before comparing.
  expected.singleStage = {};
  const Result r = RunGen({"-f", "cfg", Path("empty.cfg")});
  // The empty file earns a warning, not a failure: the exit code stays 0 and the plan is still
  // written.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, WriteConfigurationFile(expected));
  EXPECT_EQ(r.err, "routelark-gen: " + Path("empty.cfg").toStdString() +
                       ": warning: the file is empty: an OBi110 plan with its defaults\n");
}

TEST_F(Cli, DeviceTargetIsWrittenNotReplaced) {
  const tests::PrivateTerminal terminal;
  ASSERT_FALSE(terminal.Path().empty());
  const QString device = QString::fromStdString(terminal.Path());
  const QString link = Path("terminal.cfg");
  ASSERT_EQ(symlink(terminal.Path().c_str(), link.toLocal8Bit().constData()), 0);
  const std::string expected = WriteConfigurationFile(DefaultConfiguration(Model::OBi300));
  // The device is named once directly and once through a link. Drain() is called in each round, so
  // the second comparison sees the output of its own run only.
  for (const QString& target : {device, link}) {
    SCOPED_TRACE(target.toStdString());
    const Result r = RunGen({"--defaults", "OBi300", "-o", target});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(terminal.Drain(), expected);
    struct stat info {};
    // lstat looks at the link itself, whereas the stat call below looks at the device. A program
    // that wrote a new file and moved it into place would have turned one of them into a regular
    // file.
    ASSERT_EQ(lstat(link.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(terminal.Path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
}

TEST_F(Cli, XmlIsReproducibleWithSourceDateEpoch) {
  const std::string config = WriteConfigurationFile(DefaultConfiguration(Model::OBi200));
  // Second 0 of the Unix epoch is midnight UTC on 1 January 1970, a Thursday, which is the time
  // expected in the XML comment below. With the time pinned, two runs can be compared byte for
  // byte.
  const RunOptions options{
      .input = config, .environment = {"SOURCE_DATE_EPOCH=0"}, .fileSizeLimit = -1};
  // Without -f the output is XML: this run has to equal the next one, which asks for it by name.
  const Result first = RunGen({"-"}, options);
  const Result second = RunGen({"-f", "xml", "-"}, options);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(
      first.out.find("\n<!-- OBi Configuration File (00:00:00     01/01/1970, Thursday) -->\n"),
      std::string::npos);
  // The input has CR LF line ends, but none of its carriage returns may pass into the XML.
  EXPECT_EQ(first.out.find('\r'), std::string::npos);
}

TEST_F(Cli, TextEndsEveryLineWithCrLfAndCarriesNoTime) {
  const Result r = RunGen({"-f", "text", "-"},
                          {.input = WriteConfigurationFile(DefaultConfiguration(Model::OBi110)),
                           .environment = {},
                           .fileSizeLimit = -1});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Fatal on purpose: with fewer than two bytes, size() - 2 would wrap around and substr would
  // throw.
  ASSERT_GE(r.out.size(), 2u);
  EXPECT_EQ(r.out.substr(0, 16), "Device: OBi110\r\n");
  EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
  // Both directions are checked: a line feed needs a carriage return before it, and a carriage
  // return a line feed after it. If the last byte were a carriage return, index i + 1 would be
  // size(), where std::string holds a null, and the check would fail as it should.
  for (std::size_t i = 0; i < r.out.size(); ++i) {
    if (r.out[i] == '\n') {
      ASSERT_EQ(r.out[i - 1], '\r') << "at " << i;
    }
    if (r.out[i] == '\r') {
      ASSERT_EQ(r.out[i + 1], '\n') << "at " << i;
    }
  }
  // This phrase opens the comment that carries the time in the XML output; its absence keeps the
  // text report the same from one day to the next.
  EXPECT_EQ(r.out.find("OBi Configuration File"), std::string::npos);
}

TEST_F(Cli, WarningsGoToStandardError) {
  Configuration config = DefaultConfiguration(Model::OBi100);
  config.portFlag(0, PortFlag::NineOneOneEnable) = 1;  // no trunk: one warning
  const std::string input = WriteConfigurationFile(config);
  const std::string warning =
      "warning: 911 support requested but target trunk not specified: 911 support request "
      "ignored\n";
  // The two flags are independent. --quiet silences standard error alone; --strict turns the
  // warning into exit code 3, also when it is silenced.
  const struct {
    QStringList flags;
    int code;
    std::string err;
  } cases[] = {
      {{}, 0, warning},
      {{"--quiet"}, 0, ""},
      {{"--strict"}, 3, warning},
      {{"--strict", "--quiet"}, 3, ""},
  };
  for (const auto& c : cases) {
    const Result r = RunGen(c.flags + QStringList{"-f", "text", "-"},
                            {.input = input, .environment = {}, .fileSizeLimit = -1});
    EXPECT_EQ(r.exitCode, c.code) << c.flags.join(' ').toStdString();
    EXPECT_EQ(r.err, c.err);
    // Holds for the four rows: the report lists the warning even under --quiet, and is written in
    // full even when --strict makes the exit code 3.
    EXPECT_NE(r.out.find("Warnings:\r\n911 support requested"), std::string::npos);
  }
}

TEST_F(Cli, DialPlanQuestions) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  // Written before the changes below, so obi110.cfg keeps the plain defaults. The same variable
  // then serves for the broken plan, and order matters here.
  WriteFile(Path("obi110.cfg"), WriteConfigurationFile(config));
  config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  // The parenthesis at position 0 is never closed, hence "unbalanced parenthesis at 0" in the rows
  // below: exit code 5 when --check reports it, 6 when a dialed number needs the map.
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = "(1xx|2";
  WriteFile(Path("broken.cfg"), WriteConfigurationFile(config));
  Configuration obi100 = DefaultConfiguration(Model::OBi100);
  obi100.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  // In `<0:1408555>xxxx` the first key is replaced and the rest kept: 01144 becomes 1408555
  // followed by 1144, that is 14085551144. In the last rule the keys *1# as a whole give
  // 14085551234, although the rule `*1` already fits after two keys.
  obi100.trunkString(Trunk::SP1, TrunkString::UserRules) =
      "<011:00>xx.|<0:1408555>xxxx|*1|<*1#:14085551234>";
  WriteFile(Path("rules.cfg"), WriteConfigurationFile(obi100));
  config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::SP1, TrunkFlag::TrustedCallersEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = "(408|650)5551234";
  WriteFile(Path("joined.cfg"), WriteConfigurationFile(config));
  config = DefaultConfiguration(Model::OBi100);
  // This value names no map the plan can resolve. Dialing meets the error as 'pli' and the inbound
  // call as 'sp3', but both answers blame the setting at fault, PH1 Primary Line.
  config.portString(0, PortString::PrimaryLine) = "SP3";
  config.singleStage = {1, "SP1", "5551230001", "2=1"};
  WriteFile(Path("sp3.cfg"), WriteConfigurationFile(config));
  const QString plain = Path("obi110.cfg");
  const QString rules = Path("rules.cfg");
  // Exit codes in these rows: 0 for an answer, 2 for a question that is malformed or names no port
  // or trunk of the model, 4 for a call that goes nowhere, 5 for errors found by --check, and 6
  // for a map the answer needs but cannot read.
  const struct {
    QStringList args;
    int code;
    const char* output;
  } cases[] = {
      {{"--dial", "PH1", "**114085551234", plain},
       0,
       "Goes to: SP1 Service (sp1), number 14085551234\n"},
      {{"--dial", "PH1", "911", plain}, 0, "Goes to: PSTN Line (li), number 911\n"},
      {{"--dial", "PH1", "0", plain}, 4, "Dialing fails"},
      {{"--dial", "PH2", "911", plain}, 2, ""},
      {{"--dial", "PH1", plain}, 2, ""},
      {{"--inbound", "LINE", "5551234567", "5550000", plain}, 0, "Goes to: PHONE Port (ph)"},
      {{"--inbound", "VG6", "1", "2", plain},
       4,
       "VG6 has no inbound call route: VG trunks never have one.\n"},
      {{"--inbound", "line", "5551234567", "5550000", plain}, 0, "Goes to: PHONE Port (ph)"},
      {{"--inbound", "XY1", "1", "2", plain}, 2, ""},
      {{"--dial", "ph1", "911", plain}, 0, "Goes to: PSTN Line (li), number 911\n"},
      {{"--dial", "aa", "0", plain}, 0, "Goes to: PHONE Port (ph), number 0\n"},
      {{"--dial", "PH1", "", plain}, 2, ""},
      {{"--dial", "PH3", "911", plain}, 2, ""},
      {{"--dial", "PH1", "**0999", plain}, 0, "999 after the 3rd key is not dialed.\n"},
      {{"--dial", "PH1", "**0#", plain}, 0, "# after the 3rd key is not dialed.\n"},
      {{"--dial", "PH1", "**7", plain}, 4, "Dialing fails.\nNo rule can take key 3, \"7\".\n"},
      {{"--dial", "PH1", "01144", rules},
       0,
       "Digit map rule: SP1 User Rules: `<0:1408555>xxxx`, reached through (Mpli)\n"},
      {{"--dial", "PH1", "01144", rules}, 0, "Goes to: SP1 Service (sp1), number 14085551144\n"},
      {{"--dial", "PH1", "*1#", rules}, 0, "Goes to: SP1 Service (sp1), number 14085551234\n"},
      {{"--check", plain}, 0, "Every digit map and call route reads correctly.\n"},
      {{"--check", Path("broken.cfg")}, 5, "SP1 User Rules: unbalanced parenthesis at 0\n"},
      {{"--dial", "PH1", "911", Path("broken.cfg")},
       6,
       "Cannot read SP1 User Rules: unbalanced parenthesis at 0\n"},
      {{"--check", Path("joined.cfg")}, 0, "Every digit map and call route reads correctly.\n"},
      {{"--dial", "PH1", "5551234", Path("sp3.cfg")},
       6,
       "Cannot read PH1 Primary Line: undefined map 'pli' at 0\n"},
      {{"--inbound", "SP1", "5551230001", "*24085551234", Path("sp3.cfg")},
       6,
       "Cannot read PH1 Primary Line: undefined map 'sp3' at 0\n"},
      {{"--help"}, 0, "6 when a map or route it needs does"},
      {{"--check", "--dial", "PH1", plain}, 2, ""},
  };
  for (const auto& c : cases) {
    const Result r = RunGen(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString() << "\n" << r.out << r.err;
    // An empty expected output is found in whatever was printed, so those rows test the exit code
    // alone.
    EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
  }
}

TEST_F(Cli, WholePlansAndPlansInXmlFiles) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  WriteFile(Path("obi110.cfg"), WriteConfigurationFile(config));
  // The program itself makes the XML plan from the cfg file, so the two hold the same plan. The
  // rows below rely on that: --changes between them has to find nothing.
  const Result xml = RunGen({"-o", Path("obi110.xml"), Path("obi110.cfg")});
  ASSERT_EQ(xml.exitCode, 0) << xml.err;
  // Changed only after obi110.cfg and obi110.xml are written. sp1.cfg thus differs in the primary
  // line alone, and a ten-digit number that went to the PSTN line has to show up as a change.
  config.portString(0, PortString::PrimaryLine) = "SP1";
  WriteFile(Path("sp1.cfg"), WriteConfigurationFile(config));
  // The text is 48 bytes long and leaves two elements open, so the parser fails at its very end:
  // "no element found at byte 48".
  WriteFile(Path("broken.xml"), "<ParameterList><O><N>VoiceService.1.X_FXS.1.</N>");
  // A plan with a single setting, whose map refers to an SP2 map that the file does not have. It
  // gives exit code 5 under --check, but 6 when calls have to be worked out from it.
  WriteFile(Path("bare.xml"),
            "<ParameterList><O><N>VoiceService.1.X_FXS.1.</N><P><N>DigitMap</N>"
            "<V>(**2(Msp2)|x)</V></P></O></ParameterList>");
  const QString cfg = Path("obi110.cfg");
  const QString plan = Path("obi110.xml");
  // When several numbers are dialed at once, one failure decides the exit code: the first row
  // reaches SP1 with one number, fails on "0" and ends with 4.
  const struct {
    QStringList args;
    int code;
    std::vector<const char*> out;
    const char* err;
  } cases[] = {
      {{"--dial", "PH1", "**114085551234", "0", plan},
       4,
       {"Dialing on PH1\n", "**114085551234  SP1 Service 14085551234\n", "0               ! "},
       ""},
      {{"--dial", "ph1", "**114085551234", plan},
       0,
       {"Goes to: SP1 Service (sp1), number 14085551234\n"},
       ""},
      {{"--json", "--dial", "PH1", "**114085551234", "0", cfg},
       4,
       {"[\n{\"question\":\"dial\",\"port\":\"PH1\",\"keys\":\"**114085551234\"",
        "\"outcome\":\"reached\"", "\"terminal\":\"sp1\"", "},\n{", "\"outcome\":\"failed\"",
        "}\n]\n"},
       ""},
      {{"--json", "--inbound", "LINE", "5551234567", "5550000", plan},
       0,
       {"\"terminal\":\"ph\""},
       ""},
      // A trunk without a route has every member of an answer all the same.
      {{"--json", "--inbound", "SP3", "1", "2", cfg},
       4,
       {"\"trunk\":\"SP3\",\"caller\":\"1\",\"called\":\"2\",\"rule\":null,\"number\":null,"
        "\"outcome\":\"no route\",\"terminal\":null,\"terminals\":[],\"routeRule\":null,"
        "\"reasons\":[\"SP3 has no inbound call route in this configuration.\"],"
        "\"modelChoices\":[],\"lines\":[\"SP3 has no inbound call route in this "
        "configuration.\"]}"},
       ""},
      {{"--json", "--inbound", "vg6", "1", "2", cfg},
       4,
       {"\"trunk\":\"VG6\"", "\"terminals\":[],\"routeRule\":null,", "\"modelChoices\":[]"},
       ""},
      {{"--inbound", "obitalk", "1", "2", cfg}, 4, {"arriving on OBiTALK\nOBiTALK has no"}, ""},
      {{"--json", "--check", cfg}, 0, {"[\n{\"question\":\"check\",\"ok\":true"}, ""},
      {{"--check", plan}, 0, {"Every digit map and call route reads correctly.\n"}, ""},
      {{"--check", Path("bare.xml")},
       5,
       {"Missing: PH1 Outbound Call Route (OutboundCallRoute of VoiceService.1.X_FXS.1.)\n",
        "'sp2'"},
       "The file lacks SP2 Digit Map, named by PH1 Digit Map"},
      {{"--calls", cfg},
       0,
       {"Call            ", "  PH1\n",
        "**1 + number      **114085550123   SP1 Service 14085550123\n"},
       ""},
      {{"--json", "--calls", plan},
       0,
       {"\"question\":\"call\",\"call\":\"911 emergency\",\"port\":\"PH1\""},
       ""},
      {{"--changes", cfg, plan}, 0, {"No call changes.\n"}, ""},
      // A port whose plan does not read: every cell says so, and the status too.
      {{"--calls", Path("bare.xml")},
       6,
       {"911 emergency     911              ! Cannot read PH1 Digit Map: undefined map 'sp2'"},
       "The file lacks SP2 Digit Map"},
      {{"--json", "--changes", cfg, Path("bare.xml")}, 6, {"\"outcome\":\"unreadable\""}, ""},
      {{"--changes", cfg, Path("sp1.cfg")},
       0,
       {"10-digit number   4085550123       PH1   PSTN Line 4085550123"},
       ""},
      {{"--dial", "PH1", "1", Path("broken.xml")},
       1,
       {},
       "Unable to read XML file: no element found at byte 48"},
      {{"--calls", Path("missing.xml")}, 1, {}, "Unable to open XML file"},
      {{"--json", cfg}, 2, {}, "--json does nothing with CONFIG"},
      {{"--changes", cfg, cfg, cfg}, 2, {}, "--changes takes PLAN and NEW-PLAN"},
      {{"--dial", "PH2", "1", plan}, 2, {}, "has no phone port PH2"},
  };
  for (const auto& c : cases) {
    const Result r = RunGen(c.args);
    SCOPED_TRACE(c.args.join(' ').toStdString() + "\n" + r.out + r.err);
    EXPECT_EQ(r.exitCode, c.code);
    // Each fragment is searched for from the start, so their order in the output is not tested. A
    // row with no fragments leaves standard output unchecked.
    for (const char* part : c.out) EXPECT_NE(r.out.find(part), std::string::npos) << part;
    EXPECT_NE(r.err.find(c.err), std::string::npos);
  }
}

TEST_F(Cli, LintNamesRulesThatNeverWinOrWait) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  WriteFile(Path("obi202.cfg"), WriteConfigurationFile(config));
  config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  // The first two rules take the same numbers, a 1 and ten more digits, and the one that spells
  // the 1 out wins over the set [1]. 933 is complete after three keys but also begins a number for
  // `<1>[2-9]xx[2-9]xxxxxx`, so it has to wait.
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = "[1]xxxxxxxxxx|1xxxxxxxxxx|933";
  WriteFile(Path("shadowed.cfg"), WriteConfigurationFile(config));
  const QString shadowed = Path("shadowed.cfg");
  // SP1 is offered on both ports; its map does not read.
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = "(1xx|2";
  WriteFile(Path("unread.cfg"), WriteConfigurationFile(config));
  // shadowed.cfg appears in several rows because one run reports more than one finding and a row
  // checks a single piece of output. Exit code 7 means findings; 6 means that a map does not read
  // and nothing was weighed.
  const struct {
    QStringList args;
    int code;
    const char* output;
  } cases[] = {
      {{"--lint", Path("obi202.cfg")},
       0,
       "Every rule can win, every call route rule is reached, and no number waits needlessly.\n"},
      {{"--lint", shadowed},
       7,
       "SP1 User Rules: `[1]xxxxxxxxxx` never wins on PH1 (no number selects it): 10000000000 "
       "goes to SP1 User Rules: `1xxxxxxxxxx`.\n"},
      {{"--lint", shadowed},
       7,
       "SP1 User Rules: `933`: 933 on PH1 waits 2 s for more keys, since SP1 Digit Map: "
       "`<1>[2-9]xx[2-9]xxxxxx` could take them.\n"},
      {{"--json", "--lint", shadowed},
       7,
       "{\"kind\":\"never wins\",\"port\":\"PH1\",\"setting\":\"SP1 User Rules\",\"rule\":\"[1]"
       "xxxxxxxxxx\",\"example\":\"10000000000\",\"winner\":{\"setting\":\"SP1 User Rules\","
       "\"rule\":\"1xxxxxxxxxx\"}"},
      {{"--lint", "--check", shadowed}, 2, ""},
      {{"--lint", Path("missing.cfg")}, 1, ""},
      // Nothing is weighed, nor said to be fine, until every map reads.
      {{"--lint", Path("unread.cfg")},
       6,
       "Cannot read SP1 User Rules: unbalanced parenthesis at 0\n"
       "The rules are weighed once every digit map and call route reads.\n"},
      {{"--json", "--lint", Path("unread.cfg")},
       6,
       "{\"question\":\"lint\",\"ok\":false,\"findings\":[],\"errors\":[{\"object\":\"SP1 User "
       "Rules\",\"position\":0,"},
  };
  for (const auto& c : cases) {
    const Result r = RunGen(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString() << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
  }
  // An unreadable SP1 map must not be mistaken for a trunk that the ports do not offer, so this
  // remark may not appear beside the real error.
  EXPECT_EQ(RunGen({"--lint", Path("unread.cfg")}).out.find("no phone port offers"),
            std::string::npos);
}

// Hostile plans: each is refused or read at once, in little memory, and
// what the run says about them reaches the terminal escaped.
TEST_F(Cli, HostilePlansAreRefusedOrReadAtOnce) {
  std::string deep;
  // Each tag takes 3 bytes, so 1000 levels end at byte 3000, the position in the expected message.
  // The closed variant is refused at the same byte, which shows that the depth is judged while
  // reading, not at the end.
  for (int i = 0; i < 40000; ++i) deep += "<a>";
  WriteFile(Path("deep.xml"), deep);
  std::string closed = deep;
  for (int i = 0; i < 40000; ++i) closed += "</a>";
  WriteFile(Path("closed.xml"), closed);
  // The tag fills bytes 0 to 2 and the first ampersand is byte 3. The second one, at byte 4,
  // cannot begin an entity name, so the error comes there and the remaining ampersands do not
  // matter.
  WriteFile(Path("amp.xml"), "<V>" + std::string(1000000, '&') + "</V>\n");
  for (const char* name : {"big.xml", "big.cfg"}) {
    QFile big(Path(name));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 50 GiB, far above the 1 GiB of address space the run gets. The cast comes before the shift
    // because the result does not fit in 32 bits.
    ASSERT_TRUE(big.resize(qint64(50) << 30));  // sparse: no disk space taken
  }
  // The value holds terminal control sequences: one clears the screen, one sets the window title,
  // and C2 9B is the UTF-8 form of a single-character control introducer. The expected message
  // shows those bytes as backslash escapes, while the printable characters between them stay as
  // they are.
  WriteFile(Path("escape.xml"),
            "<ParameterList><O><N>VoiceService.1.X_FXS.1.</N><P><N>PrimaryLine</N>"
            "<V>\x1b[2J\x1b]0;pwned\x07\xc2\x9b</V></P></O></ParameterList>");
  const struct {
    const char* file;
    int code;
    std::vector<std::string> err;  // the lines after "routelark-gen: FILE: "
  } cases[] = {
      {"deep.xml",
       1,
       {"Unable to read XML file: elements nested deeper than 1000 levels at byte 3000"}},
      {"closed.xml",
       1,
       {"Unable to read XML file: elements nested deeper than 1000 levels at byte 3000"}},
      {"amp.xml", 1, {"Unable to read XML file: not well-formed (invalid token) at byte 4"}},
      {"big.xml", 1, {"Unable to open XML file: File too large"}},
      {"big.cfg", 1, {"Unable to open Configuration file: File too large"}},
      {"escape.xml",
       5,
       {"The file lacks PH1 Digit Map (DigitMap of VoiceService.1.X_FXS.1.)",
        "The file lacks PH1 Outbound Call Route (OutboundCallRoute of VoiceService.1.X_FXS.1.)",
        "The file lacks PH1 Primary Line \"\\x1b[2J\\x1b]0;pwned\\x07\\xc2\\x9b\" names no "
        "trunk (VoiceService.1.X_FXS.1.)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The limits turn "at once" and "little memory" into something testable: 10 seconds and 1L <<
    // 30 bytes, 1 GiB, of address space.
    const Result r = RunGen({"--check", Path(c.file)}, {.input = {},
                                                        .environment = {},
                                                        .fileSizeLimit = -1,
                                                        .asNobody = false,
                                                        .timeoutMs = 10000,
                                                        .addressSpaceLimit = 1L << 30});
    EXPECT_EQ(r.exitCode, c.code);
    // The expected text is built in full, each line with the program and file name in front, and
    // compared as a whole, so an extra line or an unescaped byte fails the test.
    std::string err;
    for (const std::string& line : c.err)
      err += "routelark-gen: " + Path(c.file).toStdString() + ": " + line + "\n";
    EXPECT_EQ(r.err, err);
  }
}

}  // namespace
}  // namespace routelark
