// SPDX-License-Identifier: Apache-2.0
// The recovery copy of an unsaved form: its bytes and folder, the copy kept
// in the private state folder while the form differs from its file, and a
// window killed with SIGKILL whose form the next start offers back.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/ui/ui_fixture.h"
#include "ui/form/recovery.h"
#include "ui/form/recovery_copy.h"

namespace routelark::ui::testing {
namespace {

using ::testing::IsEmpty;

TEST(RecoveryCopyTest, ReadsBackWhatItWritesAndNothingElse) {
  const RecoveryCopy copy{"/home/a/100%\nplan.cfg", 1375711509, "OBi202\r\nline\r\n"};
  const std::optional<RecoveryCopy> read = ReadRecoveryCopy(RecoveryBytes(copy));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->configFile, copy.configFile);
  EXPECT_EQ(read->writtenAt, copy.writtenAt);
  EXPECT_EQ(read->configuration, copy.configuration);
  const std::string bytes = RecoveryBytes(copy);
  for (std::size_t cut : {std::size_t(0), std::size_t(10), bytes.find("Written")})
    EXPECT_FALSE(ReadRecoveryCopy(bytes.substr(0, cut))) << cut;
  EXPECT_FALSE(ReadRecoveryCopy("OBi202\r\n"));
}

TEST(RecoveryCopyTest, LivesInTheStateFolder) {
  EXPECT_EQ(RecoveryFolder("/s", "/h"), "/s/routelark");
  EXPECT_EQ(RecoveryFolder("", "/h"), "/h/.local/state/routelark");
  EXPECT_EQ(RecoveryFolder("relative", "/h"), "/h/.local/state/routelark");
  EXPECT_EQ(RecoveryFolder("", ""), "");
}

// The question reads as a sentence whether or not the form came from a file.
TEST(RecoveryCopyTest, AsksAboutTheChangesKept) {
  EXPECT_EQ(RecoveryQuestion(RecoveryCopy{"", 0, ""}, "2026-12-26 00:21"),
            "Routelark was not closed properly.\n\nUnsaved changes to a form that was never "
            "saved to a file were kept at 2026-12-26 00:21.\n\nRestore them?");
  EXPECT_EQ(RecoveryQuestion(RecoveryCopy{"/h/plan.cfg", 0, ""}, "2026-12-26 00:21"),
            "Routelark was not closed properly.\n\nUnsaved changes to the configuration file "
            "below were kept at 2026-12-26 00:21.\n\nRestore them?");
}

class RecoveryTest : public UiTest {
 protected:
  std::string Folder() const { return StateHome() + "/routelark"; }
  std::string CopyOf(pid_t pid) const {
    return Folder() + "/form-" + std::to_string(pid) + ".recovery";
  }
  static int Mode(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
  }
  static QStringList FilesIn(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
  }
  // Events for a little longer than the copy waits after a change.
  void WaitPastTheDelay() {
    QTest::qWait(kRecoveryDelayMs + 300);
    Process();
  }
  void ChangeTheForm() {
    Click(state.singleStage.check);
    Type(state.singleStage.fromField, "5551212");
    Leave(state.singleStage.fromField);
    Process();
  }
};

TEST_F(RecoveryTest, AChangedFormIsCopiedUntilItIsSavedOrClosed) {
  WriteFile(PathIn("plan.cfg"), WriteConfigurationFile(DefaultConfiguration(Model::OBi202)));
  Start({PathIn("plan.cfg")});
  const std::string copy = CopyOf(getpid());
  WaitPastTheDelay();
  EXPECT_EQ(Mode(copy), -1) << "no copy of an unchanged form";
  ChangeTheForm();
  WaitPastTheDelay();
  EXPECT_EQ(Mode(Folder()), 0700);
  EXPECT_EQ(Mode(copy), 0600);
  const std::optional<RecoveryCopy> kept = ReadRecoveryCopy(ReadFile(copy));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->configFile, PathIn("plan.cfg"));
  EXPECT_EQ(kept->configuration, WriteConfigurationFile(state.config));
  EXPECT_EQ(ReadFile(PathIn("plan.cfg")),
            WriteConfigurationFile(DefaultConfiguration(Model::OBi202)))
      << "the configuration file is never touched";

  AnswerPath(PathIn("plan.cfg"));
  Answer(Answer::Yes);  // overwrite
  Choose(MenuItem::ExportConfiguration);
  EXPECT_EQ(Mode(copy), -1) << "saved";
  Type(state.singleStage.fromField, "5550000");
  Leave(state.singleStage.fromField);
  Process();
  WaitPastTheDelay();
  EXPECT_EQ(Mode(copy), 0600);
  Answer(Answer::No);  // leave without saving
  Choose(MenuItem::Exit);
  Stop();
  EXPECT_EQ(Mode(copy), -1) << "closed";
  EXPECT_THAT(FilesIn(Folder()), IsEmpty()) << "nor its lock";
}

// Ending the session as the program leaves removes the copy and its lock
// before the window is taken apart, and lets the process go at once only
// while it holds nothing that another program may ask for.
TEST_F(RecoveryTest, TheSessionEndsWithNothingLeftBehind) {
  Start();
  ChangeTheForm();
  WaitPastTheDelay();
  ASSERT_EQ(Mode(CopyOf(getpid())), 0600);
  EXPECT_TRUE(EndSession(state)) << "nothing held";
  EXPECT_THAT(FilesIn(Folder()), IsEmpty()) << "neither the copy nor its lock";
  QGuiApplication::clipboard()->setText("5551212");
  // Only a desktop's platform holds a clipboard for the program; the
  // offscreen one keeps it inside.
  const bool held = QGuiApplication::clipboard()->ownsClipboard();
  if (held) {
    EXPECT_FALSE(EndSession(state)) << "the clipboard is handed over by Qt on its way out";
  }
  QGuiApplication::clipboard()->clear();
  Stop();
}

// The window of the test below, in a process of its own: started on the
// plan it is given, changed, then left running until it is killed.
TEST_F(RecoveryTest, DISABLED_WindowLeftChanged) {
  const QByteArray stateHome = qgetenv("ROUTELARK_TEST_STATE_HOME");
  if (stateHome.isEmpty()) GTEST_SKIP() << "run by AKilledWindowsFormIsOfferedAtTheNextStart";
  qputenv("XDG_STATE_HOME", stateHome);
  alarm(60);
  Start({qgetenv("ROUTELARK_TEST_PLAN").toStdString()});
  ChangeTheForm();
  for (;;) QTest::qWait(50);
}

// A window killed while its form is unsaved: a start beside it while it ran
// left its copy alone; the next start names the file and the moment of the
// copy, and restores the form unsaved; declined, the copy goes and the start
// is the normal one.
TEST_F(RecoveryTest, AKilledWindowsFormIsOfferedAtTheNextStart) {
  WriteFile(PathIn("plan.cfg"), WriteConfigurationFile(DefaultConfiguration(Model::OBi202)));
  for (const routelark::ui::Answer answer : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(answer == Answer::Yes ? "restored" : "declined");
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ROUTELARK_TEST_STATE_HOME", QString::fromStdString(StateHome()));
    environment.insert("ROUTELARK_TEST_PLAN", QString::fromStdString(PathIn("plan.cfg")));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=RecoveryTest.DISABLED_WindowLeftChanged",
                  "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(window.waitForStarted());
    const std::string copy = CopyOf(pid_t(window.processId()));
    for (int i = 0; i < 400 && Mode(copy) == -1; ++i) QTest::qWait(50);
    ASSERT_EQ(Mode(copy), 0600) << "the window wrote no copy";
    Start();  // beside the running window: its copy is its own
    EXPECT_THAT(Dialogs(), IsEmpty());
    Stop();
    EXPECT_EQ(Mode(copy), 0600);
    window.kill();  // SIGKILL
    ASSERT_TRUE(window.waitForFinished());
    ASSERT_EQ(window.exitStatus(), QProcess::CrashExit);

    Answer(answer);
    Start();
    ASSERT_EQ(Dialogs().size(), 1u);
    const std::string when =
        QDateTime::fromSecsSinceEpoch(1375711509).toString("yyyy-MM-dd HH:mm").toStdString();
    EXPECT_EQ(Dialogs()[0].text,
              "Routelark was not closed properly.\n\nUnsaved changes to the "
              "configuration file below were kept at " +
                  when + ".\n\nRestore them?");
    EXPECT_EQ(Dialogs()[0].detail, PathIn("plan.cfg"));
    EXPECT_EQ(Mode(copy), -1);
    if (answer == Answer::Yes) {
      EXPECT_EQ(state.config.DeviceModel, Model::OBi202);
      EXPECT_EQ(state.config.singleStage.From, "5551212");
      EXPECT_EQ(GetText(state.singleStage.fromField), "5551212");
      EXPECT_FALSE(IsUnchanged(state.config, state.snapshot)) << "restored, not saved";
      EXPECT_EQ(Mode(CopyOf(getpid())), 0600) << "kept again at once";
      Answer(Answer::No);
      Choose(MenuItem::Exit);
    } else {
      EXPECT_EQ(state.config.DeviceModel, Model::OBi110);
      EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
    }
    Stop();
    ForgetDialogs();
    EXPECT_THAT(FilesIn(Folder()), IsEmpty());
  }
}

}  // namespace
}  // namespace routelark::ui::testing
