// SPDX-License-Identifier: Apache-2.0
// Writes that fail: the user sees the "Unable to create" box of that file,
// nothing counts as success, and a file already at the path keeps its bytes.
// A full disk and a folder without write permission run in a child process
// (a file size limit; a user who is not root).
#include <gmock/gmock.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/private_terminal.h"
#include "tests/ui/ui_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

struct Writer {
  const char* name;
  int item;
  std::string dialogTitle;
  std::string error;
  std::string extension;  // added to a name without one
};
const std::vector<Writer> kWriters = {
    {"configuration", MenuItem::ExportConfiguration, "Export Configuration",
     "Error:        Unable to create Configuration file", ".cfg"},
    {"XML", MenuItem::OutputXmlFile, "Output XML File", "Error:        Unable to create XML file",
     ".xml"},
    {"text", MenuItem::OutputTextFile, "Output Text File",
     "Error:        Unable to create Text file", ".txt"},
};

const std::string kOverwriteQuestions[] = {
    "Information: " + std::string(kConfigExistsText),
    "Information:             Output file already exists\n\n                   Ok to overwrite?",
};

class FileFailureTest : public UiTest {
 protected:
  // A setting edited as a panel would edit it, each time anew.
  void Edit() { state.config.singleStage.From += "1"; }

  // Runs the writer's command onto the path, answering Yes when it asks
  // before replacing and OK to the error box of a write that fails; returns
  // the dialogs after the file dialog.
  std::vector<std::string> WriteThrough(const Writer& writer, const std::string& path,
                                        bool fails = true) {
    ForgetDialogs();
    AnswerPath(path);
    if (PathExists(path)) Answer(Answer::Yes);
    if (fails) Answer(Answer::Ok);
    Choose(writer.item);
    std::vector<std::string> texts = DialogTexts();
    if (!texts.empty()) texts.erase(texts.begin());
    return texts;
  }

  static bool PathExists(const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
  }

  // What the last box shows below its text: the file and the system's reason.
  std::string LastDetail() const {
    return Dialogs().empty() ? std::string() : Dialogs().back().detail;
  }

  static std::string Question(const Writer& writer) {
    return writer.item == MenuItem::ExportConfiguration ? kOverwriteQuestions[0]
                                                        : kOverwriteQuestions[1];
  }

  static std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const QString& name :
         QDir(QString::fromStdString(dir))
             .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)) {
      names.push_back(name.toStdString());
    }
    return names;
  }
};

TEST_F(FileFailureTest, AMissingFolderOrAFolderAtThePathShowsTheErrorAndCountsAsNoSuccess) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathIn("taken.cfg"))));
  Start();
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    Edit();
    EXPECT_THAT(WriteThrough(writer, PathIn("no/such/folder/plan")), ElementsAre(writer.error));
    EXPECT_EQ(LastDetail(),
              PathIn("no/such/folder/plan") + writer.extension + "\nNo such file or directory");
    EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
    EXPECT_THAT(WriteThrough(writer, PathIn("taken.cfg")),
                ElementsAre(Question(writer), writer.error));
    EXPECT_EQ(LastDetail(), PathIn("taken.cfg") + "\nIs a directory");
    EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(PathIn("taken.cfg"))).isDir());
  }
  EXPECT_THAT(Entries(Dir()), ElementsAre("taken.cfg"));
}

// A name the user picks may lead to a device: the write goes into the
// device, and neither the device nor the link to it is replaced.
TEST_F(FileFailureTest, ADeviceIsWrittenIntoNotReplaced) {
  Start();
  const routelark::tests::PrivateTerminal terminal;
  ASSERT_FALSE(terminal.Path().empty());
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::string link = PathIn(std::string("terminal.") + writer.name);
    ASSERT_EQ(symlink(terminal.Path().c_str(), link.c_str()), 0);
    Edit();
    EXPECT_THAT(WriteThrough(writer, link, false), ElementsAre(Question(writer)));
    EXPECT_EQ(IsUnchanged(state.config, state.snapshot),
              writer.item == MenuItem::ExportConfiguration);
    const std::string written = terminal.Drain();
    if (writer.item == MenuItem::ExportConfiguration) {
      EXPECT_EQ(written, WriteConfigurationFile(state.config));
    } else {
      EXPECT_FALSE(written.empty());
    }
    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(terminal.Path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
}

// The signal a write past the limit raises ends the process unless it is
// ignored; the window ignores it from its start, so the write just fails.
TEST_F(FileFailureTest, AFullDiskLeavesTheOldFileByteForByte) {
  InChildProcess([this] {
    signal(SIGXFSZ, SIG_DFL);
    Start();
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(writer.name);
      const std::string path = PathIn(std::string("old.") + writer.name);
      WriteFile(path, "old bytes\r\n");
      // Any file may grow to 64 bytes, and no further.
      rlimit before{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
      const rlimit limit{64, before.rlim_max};
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
      Edit();
      EXPECT_THAT(WriteThrough(writer, path), ElementsAre(Question(writer), writer.error));
      EXPECT_EQ(LastDetail(), path + "\nFile too large");
      EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
      EXPECT_EQ(ReadFile(path), "old bytes\r\n");
      setrlimit(RLIMIT_FSIZE, &before);
    }
    EXPECT_THAT(Entries(Dir()), UnorderedElementsAre("old.XML", "old.configuration", "old.text"))
        << "no half-written file is left behind";
  });
}

// Root may write anywhere, so the child gives up root first.
TEST_F(FileFailureTest, AFolderWithoutWritePermissionLeavesTheOldFileByteForByte) {
  InChildProcess([this] {
    GiveUpRoot();
    char pattern[] = "/tmp/routelark-readonly-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string old = dir + "/old.cfg";
    WriteFile(old, "old bytes\r\n");
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    Start();
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(writer.name);
      Edit();
      EXPECT_THAT(WriteThrough(writer, old), ElementsAre(Question(writer), writer.error));
      EXPECT_EQ(LastDetail(), old + "\nPermission denied");
      EXPECT_THAT(WriteThrough(writer, dir + "/new"), ElementsAre(writer.error));
      EXPECT_EQ(LastDetail(), dir + "/new" + writer.extension + "\nPermission denied");
      EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
      EXPECT_EQ(ReadFile(old), "old bytes\r\n");
    }
    EXPECT_THAT(Entries(dir), ElementsAre("old.cfg"));
    chmod(dir.c_str(), 0755);
    QDir(QString::fromStdString(dir)).removeRecursively();
  });
}

// An import that cannot read its file shows the open error and keeps every
// setting; an empty file reads as empty lines. Either way the view follows
// and a snapshot is taken.
TEST_F(FileFailureTest, ReadsOfAFolderAnUnreadableFileAndAnEmptyFile) {
  InChildProcess([this] {
    GiveUpRoot();  // root could read the unreadable file
    char pattern[] = "/tmp/routelark-reads-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "/folder.cfg")));
    WriteFile(dir + "/locked.cfg", WriteConfigurationFile(state.config));
    ASSERT_EQ(chmod((dir + "/locked.cfg").c_str(), 0), 0);
    WriteFile(dir + "/empty.cfg", "");
    Start();
    const Configuration before = state.config;
    const std::string openError = "Error: " + std::string(kUnableToOpenConfigText);
    const std::pair<const char*, const char*> kUnreadable[] = {{"folder.cfg", "Is a directory"},
                                                               {"locked.cfg", "Permission denied"}};
    for (const auto& [name, reason] : kUnreadable) {
      SCOPED_TRACE(name);
      state.config.singleStage.From = "555";  // an unsaved change, given up on purpose
      Answer(Answer::No);
      AnswerPath(dir + "/" + name);
      Answer(Answer::Ok);
      ForgetDialogs();
      Choose(MenuItem::ImportConfiguration);
      EXPECT_THAT(DialogTexts(),
                  ElementsAre(::testing::HasSubstr("Configuration Changed"),
                              ::testing::HasSubstr("Import Configuration"), openError));
      EXPECT_EQ(LastDetail(), dir + "/" + name + "\n" + reason);
      EXPECT_EQ(state.config.singleStage.From, "555");
      EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
      state.config.singleStage.From = before.singleStage.From;
      state.snapshot = TakeSnapshot(state.config);
    }
    AnswerPath(dir + "/empty");
    ForgetDialogs();
    Choose(MenuItem::ImportConfiguration);
    EXPECT_EQ(DialogTexts().size(), 1u) << "only the file dialog";
    Configuration expected = before;
    expected.singleStage = {};  // the four last lines read empty
    EXPECT_EQ(state.config, expected);
    EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
    QDir(QString::fromStdString(dir)).removeRecursively();
  });
}

}  // namespace
}  // namespace routelark::ui::testing

namespace routelark::ui::testing {
namespace {

// A read that never ends, of /dev/zero, grows until the child is stopped
// here, not until the machine runs out of memory. The sanitizers' runtime
// maps far more than it uses, so under it its own limit applies instead.
void BoundMemoryOfThisProcess() {
#if !defined(__SANITIZE_ADDRESS__)
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t bound = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
  const rlimit limit{bound, bound};
  setrlimit(RLIMIT_AS, &limit);
#endif
}

class ScopedAsanOptions {
 public:
  explicit ScopedAsanOptions(const std::string& more) {
    const char* old = std::getenv("ASAN_OPTIONS");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("ASAN_OPTIONS", (had_ ? old_ + ":" : std::string()).append(more).c_str(), 1);
  }
  ~ScopedAsanOptions() {
    if (had_) {
      setenv("ASAN_OPTIONS", old_.c_str(), 1);
    } else {
      unsetenv("ASAN_OPTIONS");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

// A socket file in the folder, bound and so present while the test runs.
int BindSocket(const std::string& path) {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (listener < 0 || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.data(), path.size());
  return bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? listener
                                                                                          : -1;
}

// Only a regular file is read: a pipe would block the window until someone
// writes to it, a device may never end. Each gets the open error at once,
// given on the command line or picked for Import, also behind a link. A
// child runs it, stopped after a while should the window hang.
TEST_F(FileFailureTest, PipesSocketsAndDevicesGetTheOpenError) {
  const ScopedAsanOptions bounded("hard_rss_limit_mb=2048:allocator_may_return_null=1");
  InChildProcess([this] {
    alarm(20);
    BoundMemoryOfThisProcess();
    const std::string fifo = PathIn("pipe.cfg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(fifo.c_str(), PathIn("to-pipe.cfg").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", PathIn("zero.cfg").c_str()), 0);
    const int listener = BindSocket(PathIn("socket.cfg"));
    ASSERT_GE(listener, 0);
    const std::string openError = "Error: " + std::string(kUnableToOpenConfigText);

    Answer(Answer::Ok);
    Start({PathIn("pipe")});
    EXPECT_THAT(DialogTexts(), ElementsAre(openError));
    EXPECT_EQ(state.config, DefaultConfiguration(Model::OBi110));
    for (const char* name : {"pipe.cfg", "to-pipe.cfg", "socket.cfg", "zero.cfg"}) {
      SCOPED_TRACE(name);
      ForgetDialogs();
      AnswerPath(PathIn(name));
      Answer(Answer::Ok);
      Choose(MenuItem::ImportConfiguration);
      EXPECT_THAT(DialogTexts(),
                  ElementsAre(::testing::HasSubstr("Import Configuration"), openError));
      // The box says why, a socket as much as the others.
      EXPECT_EQ(LastDetail(), PathIn(name) + "\nNot a regular file");
      EXPECT_EQ(state.config, DefaultConfiguration(Model::OBi110));
    }
    close(listener);
  });
}

// Hostile files picked for Import: a file past the size limit (sparse, so
// it takes no disk) shows the open error with "File too large" before any
// byte is read; deep XML, a run of "&" and dense elements read at once as
// the lines of a configuration file. A child runs it, stopped should it hang.
TEST_F(FileFailureTest, HostileFilesImportAtOnceOrAreRefused) {
  InChildProcess([this] {
    alarm(60);
    QFile big(QString::fromStdString(PathIn("big.cfg")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(50) << 30));
    big.close();
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    std::string dense;
    for (int i = 0; i < 1000000; ++i) dense += "<x/>";
    WriteFile(PathIn("deep.cfg"), deep);
    WriteFile(PathIn("amp.cfg"), "<V>" + std::string(2000000, '&') + "</V>");
    WriteFile(PathIn("dense.cfg"), dense);
    Start();
    AnswerPath(PathIn("big.cfg"));
    Answer(Answer::Ok);
    Choose(MenuItem::ImportConfiguration);
    EXPECT_EQ(DialogTexts().back(), "Error: " + std::string(kUnableToOpenConfigText));
    EXPECT_EQ(Dialogs().back().detail, PathIn("big.cfg") + "\nFile too large");
    for (const char* name : {"deep.cfg", "amp.cfg", "dense.cfg"}) {
      SCOPED_TRACE(name);
      ForgetDialogs();
      AnswerPath(PathIn(name));
      Choose(MenuItem::ImportConfiguration);
      EXPECT_EQ(Dialogs().back().kind, DialogRequest::Kind::OpenFile) << "no error box";
    }
  });
}

}  // namespace
}  // namespace routelark::ui::testing
