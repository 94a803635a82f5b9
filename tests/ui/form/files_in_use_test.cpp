// SPDX-License-Identifier: Apache-2.0
// The file the form is in: Save writes it without a dialog, the title names
// it and marks unsaved changes, Open Recent lists it, and every file dialog
// opens where its kind of file was last chosen, also in the next run. The
// settings file that keeps these between runs may be missing, corrupt,
// unreadable or read-only: the program then starts as ever and says nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDesktopServices>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QUrl>
#include <optional>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/ui/ui_fixture.h"
#include "ui/form/handbook.h"

namespace routelark::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// U+2014 with a space on either side, as it stands between the file name and the program name in
// the titles expected below.
const QString kDash = QString(" ") + QChar(0x2014) + " ";

class FilesInUseTest : public UiTest {
 protected:
  // A real click on the widget, so the change reaches the configuration and the title mark by the
  // form's own path rather than by writing to state.config.
  void Edit() { ClickOnName("PH1.SP2Enable"); }
  void ClickOnName(std::string_view name) { Click(FindByName(name)); }
  // windowTitle() returns the text with Qt's "[*]" placeholder still in it, whether or not there
  // are unsaved changes. The expected titles therefore contain "[*]", and the mark itself is read
  // through Marked().
  QString Title() const { return MainWindowWidget()->windowTitle(); }
  bool Marked() const { return MainWindowWidget()->isWindowModified(); }
  // Writes an OBi202 configuration, which differs from the OBi110 one a start without a file
  // gives, and returns its path.
  std::string File202() {
    const std::string path = PathIn("home.cfg");
    WriteFile(path, WriteConfigurationFile(DefaultConfiguration(Model::OBi202)));
    return path;
  }
  // The entries of Open Recent as shown, without their number.
  std::vector<std::string> Recent() const {
    // Stays empty when there is no menu as well as when the menu has no entries. The text after
    // the first double space is the path, and section() with no end keeps any later double spaces
    // in it.
    std::vector<std::string> entries;
    if (QMenu* menu = RecentMenu()) {
      for (QAction* action : menu->actions())
        entries.push_back(ShownText(action).section("  ", 1).toStdString());
    }
    return entries;
  }
};

// Follows the file in use through two Saves with a Save As between them. Every check of a file's
// bytes compares it with what WriteConfigurationFile makes of the current state.
TEST_F(FilesInUseTest, SaveWritesTheFileInUseWithoutADialogAndTakesTheSnapshot) {
  const std::string home = File202();
  Start({home});
  EXPECT_EQ(Title(), "home.cfg[*]" + kDash + "Routelark");
  EXPECT_FALSE(Marked());
  Edit();
  EXPECT_TRUE(Marked());
  Choose(MenuItem::Save);
  // Nothing has cleared the list since the start, so this covers opening the file as well as
  // saving it.
  EXPECT_THAT(Dialogs(), IsEmpty()) << "no dialog and no overwrite question";
  EXPECT_EQ(ReadFile(home), WriteConfigurationFile(state.config));
  EXPECT_FALSE(Marked());
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));

  // Save As proposes the file in use and makes the new one the file in use.
  Edit();
  // The name has no extension; the title below shows that ".cfg" was added before the file came
  // into use.
  AnswerPath(PathIn("copy"));
  Choose(MenuItem::ExportConfiguration);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].title, "Export Configuration");
  EXPECT_EQ(Dialogs()[0].text, home);
  EXPECT_EQ(Title(), "copy.cfg[*]" + kDash + "Routelark");
  // One more change after Save As, so that the next Save has something new to write. It must land
  // in copy.cfg, while home.cfg keeps the bytes of the first Save.
  ClickOnName("PH1.BT1Enable");
  Choose(MenuItem::Save);
  EXPECT_EQ(ReadFile(PathIn("copy.cfg")), WriteConfigurationFile(state.config));
  EXPECT_NE(ReadFile(home), WriteConfigurationFile(state.config));
}

// With no file in use, both of the first two Saves bring up the Export dialog. The mark outlasts
// the first; the second is given "plan", writes plan.cfg and makes it the file in use.
TEST_F(FilesInUseTest, SaveWithoutAFileIsExportAndAFailedSaveKeepsTheMark) {
  Start();
  EXPECT_EQ(Title(), "Routelark[*]");
  Edit();
  AnswerPath("");
  Choose(MenuItem::Save);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].title, "Export Configuration");
  EXPECT_TRUE(Marked());
  AnswerPath(PathIn("plan"));
  Choose(MenuItem::Save);
  EXPECT_EQ(ReadFile(PathIn("plan.cfg")), WriteConfigurationFile(state.config));
  EXPECT_EQ(Title(), "plan.cfg[*]" + kDash + "Routelark");

  // The file's place turns into a folder: the same error box as Export's.
  ASSERT_EQ(std::remove(PathIn("plan.cfg").c_str()), 0);
  // The file has to be removed first, since a folder cannot be made where a file of that name
  // exists.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathIn("plan.cfg"))));
  // The Save before this took a snapshot, so a new change is needed for the failing Save to have a
  // mark to keep.
  Edit();
  ForgetDialogs();
  Answer(routelark::ui::Answer::Ok);
  Choose(MenuItem::Save);
  EXPECT_THAT(DialogTexts(), ElementsAre("Error: " + std::string(kUnableToCreateConfigText)));
  EXPECT_EQ(Dialogs()[0].detail, PathIn("plan.cfg") + "\nIs a directory");
  EXPECT_TRUE(Marked());
  EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
}

TEST_F(FilesInUseTest, OpenRecentListsTheLastEightNewestFirstAlsoInTheNextRun) {
  Start();
  EXPECT_THAT(Recent(), IsEmpty());
  EXPECT_FALSE(RecentMenu()->isEnabled());
  const Configuration config = DefaultConfiguration(Model::OBi110);
  // Ten imports overflow a list of eight: plan0 and plan1 drop out, leaving plan9 down to plan2.
  for (int k = 0; k < 10; ++k) {
    const std::string path = PathIn("plan" + std::to_string(k) + ".cfg");
    WriteFile(path, WriteConfigurationFile(config));
    AnswerPath(path);
    Choose(MenuItem::ImportConfiguration);
  }
  // Importing plan3 again moves its entry to the front instead of adding a second one, so the list
  // is 3, 9, 8, 7, 6, 5, 4, 2.
  AnswerPath(PathIn("plan3.cfg"));
  Choose(MenuItem::ImportConfiguration);
  const std::vector<std::string> expected = {
      PathIn("plan3.cfg"), PathIn("plan9.cfg"), PathIn("plan8.cfg"), PathIn("plan7.cfg"),
      PathIn("plan6.cfg"), PathIn("plan5.cfg"), PathIn("plan4.cfg"), PathIn("plan2.cfg")};
  EXPECT_EQ(Recent(), expected);
  // Stop and Start stand for two runs of the program, so the list seen next must come from the
  // settings file.
  Stop();

  Start();
  EXPECT_EQ(Recent(), expected);
  EXPECT_TRUE(RecentMenu()->isEnabled());
  // Picking one imports it, asking first about unsaved changes.
  WriteFile(PathIn("plan5.cfg"), WriteConfigurationFile(DefaultConfiguration(Model::OBi302)));
  Edit();
  Answer(routelark::ui::Answer::No);
  // Entries count from 0, and expected[5] is plan5. That file now holds an OBi302 configuration,
  // so the model checked next shows that it was read afresh.
  ChooseRecent(5);
  EXPECT_EQ(state.config.DeviceModel, Model::OBi302);
  EXPECT_EQ(state.currentFile, PathIn("plan5.cfg"));
  EXPECT_EQ(Recent().front(), PathIn("plan5.cfg"));
}

TEST_F(FilesInUseTest, AGoneRecentFileIsSaidSoAndTakenOffTheList) {
  Start();
  const std::string gone = PathIn("gone.cfg");
  WriteFile(gone, WriteConfigurationFile(state.config));
  AnswerPath(gone);
  Choose(MenuItem::ImportConfiguration);
  ASSERT_EQ(Recent(), std::vector<std::string>{gone});
  ASSERT_EQ(std::remove(gone.c_str()), 0);
  ForgetDialogs();
  const Configuration before = state.config;
  Answer(routelark::ui::Answer::Ok);
  ChooseRecent(0);
  EXPECT_THAT(DialogTexts(), ElementsAre("Error: " + std::string(kUnableToOpenConfigText)));
  EXPECT_EQ(Dialogs()[0].detail, gone + "\nThe file is no longer there; it is taken off the list.");
  EXPECT_EQ(state.config, before);
  EXPECT_THAT(Recent(), IsEmpty());
  // A second run shows that the removal was stored, not just made in the open menu.
  Stop();
  Start();
  EXPECT_THAT(Recent(), IsEmpty());
}

TEST_F(FilesInUseTest, EachKindOfFileDialogOpensInTheFolderLastUsedForIt) {
  for (const char* folder : {"xml", "text", "cfg"})
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathIn(folder))));
  Start();
  AnswerPath(PathIn("xml/out.xml"));
  Choose(MenuItem::OutputXmlFile);
  AnswerPath(PathIn("text/out.txt"));
  Choose(MenuItem::OutputTextFile);
  // Exporting sets the folder that Import opens in below: both commands share one remembered
  // folder for configuration files.
  AnswerPath(PathIn("cfg/plan.cfg"));
  Choose(MenuItem::ExportConfiguration);
  Stop();

  Start();
  ForgetDialogs();
  AnswerPath("");
  Choose(MenuItem::OutputXmlFile);
  AnswerPath("");
  Choose(MenuItem::OutputTextFile);
  AnswerPath("");
  Choose(MenuItem::ImportConfiguration);
  // Each proposal joins the remembered folder to a default name, "routelark" with the extension of
  // that kind.
  EXPECT_THAT(DialogTexts(), ElementsAre("Output XML File: " + PathIn("xml/routelark.xml"),
                                         "Output Text File: " + PathIn("text/routelark.txt"),
                                         "Import Configuration: " + PathIn("cfg/routelark.cfg")));
  // A remembered folder that is gone gives way to the current directory.
  Stop();
  QDir(QString::fromStdString(PathIn("xml"))).removeRecursively();
  Start();
  ForgetDialogs();
  AnswerPath("");
  Choose(MenuItem::OutputXmlFile);
  EXPECT_THAT(DialogTexts(), ElementsAre("Output XML File: " + PathIn("routelark.xml")));
}

// How the settings file can be broken.
struct BrokenStore {
  const char* name;
  std::optional<std::string> bytes;  // none: no file
  // A case with a mode of 0 or more must also have bytes: the check at the end of the test then
  // compares the file with them.
  int mode;                          // applied once written; -1: as written
  bool folder;                       // a folder where the file should be
  bool pipe = false;                 // a named pipe where the file should be
};

TEST_F(FilesInUseTest, ABrokenSettingsFileChangesNothingElseAndSaysNothing) {
  // The length is given because the text holds a zero byte, where a string built from the pointer
  // alone would end.
  const std::string garbage(
      "\xff\xfe[[=\0\n=recentFiles\n[folders\nconfiguration=relative\n"
      "recentFiles=not/absolute, @Variant(\x01\x02)\n",
      86);
  // The oversized file has ordinary permissions, but its mode is spelled out so that the final
  // check for unchanged bytes covers it too.
  const BrokenStore cases[] = {
      {"missing", std::nullopt, -1, false},
      {"corrupt", garbage, -1, false},
      {"unreadable", "recentFiles=/tmp/x.cfg\n", 0, false},
      {"read-only", "[folders]\nxml=/tmp\n", 0444, false},
      {"a folder", std::nullopt, -1, true},
      {"a named pipe", std::nullopt, -1, false, true},
      {"too large", std::string(2 << 20, '#'), 0644, false},
  };
  for (const BrokenStore& broken : cases) {
    SCOPED_TRACE(broken.name);
    // Giving up root and redirecting QSettings affect the whole process, so each case gets a child
    // of its own.
    InChildProcess([&] {
      GiveUpRoot();  // root reads and writes whatever the permissions say
      // Created after root is given up, so the folder belongs to the user the program runs as.
      char pattern[] = "/tmp/routelark-store-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      const std::string store = pattern;
      // Must come before Start(), because setPath() has no effect on QSettings objects that
      // already exist. On Unix the native format puts the file at organization/application.conf
      // below this path.
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QString::fromStdString(store));
      const std::string file = store + "/routelark/routelark.conf";
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(store + "/routelark")));
      if (broken.bytes) WriteFile(file, *broken.bytes);
      if (broken.folder) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(file)));
      }
      if (broken.pipe) {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      }
      // The permissions come last, since without root a file of mode 0 or 0444 could no longer be
      // opened for writing.
      if (broken.mode >= 0) {
        ASSERT_EQ(chmod(file.c_str(), mode_t(broken.mode)), 0);
      }
      char work[] = "/tmp/routelark-work-XXXXXX";
      ASSERT_NE(mkdtemp(work), nullptr);
      const std::string plan = std::string(work) + "/plan.cfg";
      WriteFile(plan, WriteConfigurationFile(DefaultConfiguration(Model::OBi202)));

      Start();
      EXPECT_EQ(state.config, DefaultConfiguration(Model::OBi110));
      EXPECT_THAT(Recent(), IsEmpty());
      AnswerPath("");
      Choose(MenuItem::OutputXmlFile);
      // The read-only file can still be read, so its xml=/tmp takes effect; in the other cases the
      // proposal falls back to the test's folder.
      EXPECT_EQ(Dialogs().back().text,
                broken.mode == 0444 ? "/tmp/routelark.xml" : PathIn("routelark.xml"));
      AnswerPath(plan);
      Choose(MenuItem::ImportConfiguration);
      Click(FindByName("PH1.BT1Enable"));
      Choose(MenuItem::Save);
      EXPECT_EQ(ReadFile(plan), WriteConfigurationFile(state.config));
      EXPECT_EQ(Recent(), std::vector<std::string>{plan}) << "this run still lists it";
      // The two are the Output XML and Import file dialogs; Save writes plan.cfg without one.
      EXPECT_EQ(Dialogs().size(), 2u) << "not a word about the store";
      Stop();
      // Makes the mode 0 file readable again for the comparison. The folder and the pipe have mode
      // -1 and are not read, which for a pipe could block.
      chmod(file.c_str(), 0644);
      if (broken.mode >= 0) {
        EXPECT_EQ(ReadFile(file), *broken.bytes) << "never written";
      }
      QDir(QString::fromStdString(store)).removeRecursively();
      QDir(work).removeRecursively();
    });
  }
}

// Help > Routelark Handbook opens the page installed beside the program, as
// a file URL made from the program's own place.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;
 public slots:
  // setUrlHandler() finds this by the name "open" through the meta-object, so it has to remain a
  // slot that takes a QUrl.
  void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(FilesInUseTest, TheHandbookOpensFromWhereTheProgramIsInstalled) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathIn("usr/bin"))));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathIn("usr/share/routelark/handbook"))));
  const std::string page = PathIn("usr/share/routelark/handbook/index.html");
  WriteFile(page, "<html></html>");
  UrlCatcher catcher;
  // The handler is set for the whole process and points at a local object, so it must be unset
  // before the catcher goes out of scope.
  QDesktopServices::setUrlHandler("file", &catcher, "open");
  Start();
  // Set after Start(), which works because the command takes the path when it is chosen. From
  // usr/bin/routelark it arrives at usr/share/routelark/handbook/index.html.
  state.programPath = PathIn("usr/bin/routelark");
  Choose(MenuItem::Handbook);
  ASSERT_EQ(catcher.opened.size(), 1u);
  EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(QString::fromStdString(page)));
  EXPECT_EQ(HandbookPath(PathIn("usr/bin/routelark")), page);

  // Not installed: an error box says where it was looked for.
  std::remove(page.c_str());
  Answer(routelark::ui::Answer::Ok);
  Choose(MenuItem::Handbook);
  QDesktopServices::unsetUrlHandler("file");
  // Still the one URL from before: with the page gone, nothing is handed to the desktop.
  EXPECT_EQ(catcher.opened.size(), 1u);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].title, "Error");
  EXPECT_EQ(Dialogs()[0].detail, page + "\nThe handbook is not installed.");
}

}  // namespace
}  // namespace routelark::ui::testing

#include "files_in_use_test.moc"
