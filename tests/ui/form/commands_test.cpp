// SPDX-License-Identifier: Apache-2.0
// The file commands through the window: export, import, the two outputs and
// the import named on the command line, with their dialogs and questions.
#include <gmock/gmock.h>

#include <QDir>
#include <QWidget>
#include <cstdlib>
#include <ctime>

#include "generate/run.h"
#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/ui/ui_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// DialogTexts() gives each dialog as its title, a colon and a space, then its text, so the
// expected strings here are built in that form.
const std::string kChangedPrompt = "Information: " + std::string(kConfigChangedText);
const std::string kConfigExists = "Information: " + std::string(kConfigExistsText);
// The runs of spaces and the blank line belong to the dialog's text and are compared exactly.
const std::string kOutputExists =
    "Information:             Output file already exists\n\n                   Ok to overwrite?";
const std::string kOpenError = "Error:        Unable to open Configuration file";

// The helpers work directly on the fixture's state. The tests set up the replies first, then
// choose a menu item, and afterwards compare the recorded dialogs, the files in the test folder
// and the state.
class CommandsTest : public UiTest {
 protected:
  // Sets the field without going through a widget, so the configuration differs from the snapshot
  // taken at start and counts as changed.
  void Edit() { state.config.singleStage.From = "5551212"; }

  // A configuration file of an OBi202 with one setting of its own.
  std::string Obi202File() const {
    Configuration config = DefaultConfiguration(Model::OBi202);
    config.singleStage.To = "18005551212";
    return WriteConfigurationFile(config);
  }

  // What the window must write for the configuration it holds.
  std::string Expected(std::string_view kind) const {
    // The fields follow std::tm: years count from 1900 and months from 0, so 113 and 7 mean August
    // 2013. The weekday is set by hand because nothing here derives it from the date. The moment
    // must equal the fixture's clock, or no output would match byte for byte.
    std::tm moment{};
    moment.tm_year = 113;
    moment.tm_mon = 7;
    moment.tm_mday = 5;
    moment.tm_hour = 14;
    moment.tm_min = 5;
    moment.tm_sec = 9;
    moment.tm_wday = 1;
    // Reads the configuration as it is at the time of the call, so call it only after the last
    // change the output should hold.
    return GenerateOutputBytes(state.config, kind, TimestampFromTm(moment)).bytes;
  }

  // SP1 on PH1 forks to nobody: the run warns about it.
  void MakeAWarning() {
    state.config.portFlag(0, PortFlag::SP1Enable) = 1;
    state.config.trunkFlag(Trunk::SP1, TrunkFlag::ForkCallsToEnable) = 1;
    state.config.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = "";
  }
};

TEST_F(CommandsTest, ExportProposesTheProgramsNameAndAddsTheExtensionWhenThereIsNone) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PathIn("my.folder"))));
  struct Case {
    std::string chosen;
    std::string written;
  };
  // Only a dot with something after it in the file name itself counts as an extension. "dotted."
  // ends in a bare dot and still gets ".cfg", giving "dotted..cfg"; "other.txt" keeps its own; the
  // dot in "my.folder" belongs to the folder, so "inside" gets ".cfg".
  const std::vector<Case> cases = {
      {"plain", "plain.cfg"},
      {"dotted.", "dotted..cfg"},
      {"other.txt", "other.txt"},
      {"my.folder/inside", "my.folder/inside.cfg"},
  };
  Start();
  // Once a file is written, the dialog proposes it again.
  std::string proposed = PathIn("routelark.cfg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Edit();
    AnswerPath(PathIn(c.chosen));
    Choose(MenuItem::ExportConfiguration);
    // An assertion, because the next lines index the list. A count of one also shows that no
    // overwrite question came up for a new file.
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].kind, DialogRequest::Kind::SaveFile);
    EXPECT_EQ(Dialogs()[0].title, "Export Configuration");
    EXPECT_EQ(Dialogs()[0].text, proposed);
    // Moved on only after the check above, so it holds for the next round: after "plain" is
    // written, the second dialog must propose "plain.cfg".
    proposed = PathIn(c.written);
    EXPECT_EQ(Dialogs()[0].patterns, "Configuration (*.cfg)|*.cfg|All files (*.*)|*.*");
    EXPECT_EQ(ReadFile(PathIn(c.written)), WriteConfigurationFile(state.config));
    EXPECT_TRUE(IsUnchanged(state.config, state.snapshot)) << "an export takes the snapshot";
    ForgetDialogs();
  }
}

TEST_F(CommandsTest, ExportAsksBeforeReplacingAFileAndNoLeavesItAlone) {
  Start();
  Edit();
  // Only "old.cfg" exists while the user picks "old", so the question can come up only if the
  // extension is added before the check for an existing file.
  WriteFile(PathIn("old.cfg"), "old bytes\r\n");
  AnswerPath(PathIn("old"));
  Answer(Answer::No);
  Choose(MenuItem::ExportConfiguration);
  EXPECT_THAT(DialogTexts(),
              ElementsAre("Export Configuration: " + PathIn("routelark.cfg"), kConfigExists));
  EXPECT_EQ(Dialogs()[1].buttons, Buttons::YesNo);
  EXPECT_EQ(ReadFile(PathIn("old.cfg")), "old bytes\r\n");
  EXPECT_FALSE(IsUnchanged(state.config, state.snapshot)) << "no snapshot without a file";

  // The edit is still unsaved after the No, so this second export is what brings the snapshot
  // level with the configuration.
  AnswerPath(PathIn("old.cfg"));
  Answer(Answer::Yes);
  Choose(MenuItem::ExportConfiguration);
  EXPECT_EQ(ReadFile(PathIn("old.cfg")), WriteConfigurationFile(state.config));
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
}

TEST_F(CommandsTest, CancelledExportChangesNothing) {
  Start();
  Edit();
  AnswerPath("");
  Choose(MenuItem::ExportConfiguration);
  EXPECT_EQ(Dialogs().size(), 1u);
  EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
  // Lists the folder instead of looking for one name, so a file written under an unexpected name
  // is noticed too.
  EXPECT_THAT(
      QDir(QString::fromStdString(Dir())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
      IsEmpty());
}

TEST_F(CommandsTest, ImportReadsTheChosenFileAndShowsItsModelOnTheFirstPages) {
  WriteFile(PathIn("obi202.cfg"), Obi202File());
  Start();
  // Starts away from the first page, so that the 0 expected below can only come from the import.
  state.pages.SelectedTrunkPage = 2;
  AnswerPath(PathIn("obi202"));  // ".cfg" is added
  Choose(MenuItem::ImportConfiguration);
  // Nothing was edited, so the file dialog comes without a change prompt before it.
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].kind, DialogRequest::Kind::OpenFile);
  EXPECT_EQ(Dialogs()[0].title, "Import Configuration");
  EXPECT_EQ(Dialogs()[0].text, PathIn("routelark.cfg"));
  EXPECT_EQ(Dialogs()[0].patterns, "Configuration (*.cfg)|*.cfg|All files (*.*)|*.*");
  EXPECT_EQ(state.config.DeviceModel, Model::OBi202);
  EXPECT_EQ(GetState(state.deviceChoice), Model::OBi202);
  EXPECT_EQ(state.config.singleStage.To, "18005551212");
  EXPECT_EQ(state.pages.SelectedTrunkPage, 0);
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
}

TEST_F(CommandsTest, ImportAsksAboutChangesFirst) {
  WriteFile(PathIn("obi202.cfg"), Obi202File());
  struct Case {
    const char* name;
    // The type needs its full name here because the fixture's Answer() method hides it. Before
    // "::" the lookup skips functions, which is why Answer::No works as it stands.
    std::vector<routelark::ui::Answer> answers;
    bool asksForFile;
    bool imports;
  };
  // No drops the edit and goes on to the file dialog. Yes opens the export dialog first, and
  // cancelling that stops the import as well, so the import dialog is never reached.
  const std::vector<Case> cases = {
      {"Cancel", {Answer::Cancel}, false, false},
      {"No", {Answer::No}, true, true},
      {"Yes, export cancelled", {Answer::Yes}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Edit();
    for (routelark::ui::Answer answer : c.answers) Answer(answer);
    if (c.answers[0] == Answer::Yes) AnswerPath("");  // the export dialog
    if (c.asksForFile) AnswerPath(PathIn("obi202.cfg"));
    Choose(MenuItem::ImportConfiguration);
    EXPECT_EQ(DialogTexts().front(), kChangedPrompt);
    EXPECT_EQ(state.config.DeviceModel, c.imports ? Model::OBi202 : Model::OBi110);
    // The imported file leaves From at its default, so the edited number survives exactly when
    // nothing was imported.
    EXPECT_EQ(state.config.singleStage.From == "5551212", !c.imports);
    // Each case needs a session of its own: the last one expects an OBi110 although the one before
    // it imported an OBi202.
    Stop();
    ForgetDialogs();
  }
}

TEST_F(CommandsTest, ImportOfAMissingFileShowsTheErrorAndKeepsTheSettings) {
  Start();
  Edit();
  // The three replies go to the change prompt, the file dialog and the error, in that order.
  Answer(Answer::No);
  AnswerPath(PathIn("missing"));
  Answer(Answer::Ok);
  Choose(MenuItem::ImportConfiguration);
  EXPECT_THAT(
      DialogTexts(),
      ElementsAre(kChangedPrompt, "Import Configuration: " + PathIn("routelark.cfg"), kOpenError));
  EXPECT_EQ(Dialogs().back().detail, PathIn("missing.cfg") + "\nNo such file or directory")
      << "the file as opened, with the extension added";
  EXPECT_EQ(state.config.singleStage.From, "5551212");
  EXPECT_EQ(state.config.DeviceModel, Model::OBi110);
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot))
      << "the snapshot follows even a failed import";
}

TEST_F(CommandsTest, CommandLineImportAtStart) {
  WriteFile(PathIn("obi202.cfg"), Obi202File());
  struct Case {
    const char* name;
    std::string argument;
    int model;
    std::vector<std::string> dialogs;
  };
  const std::vector<Case> cases = {
      {"a file of another model", PathIn("obi202.cfg"), Model::OBi202, {}},
      {"no extension", PathIn("obi202"), Model::OBi202, {}},
      {"missing", PathIn("missing.cfg"), Model::OBi110, {kOpenError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool windowShownEmpty = false;
    // Runs while a dialog is up and notes whether the window is visible but has no "deviceChoice"
    // widget yet, meaning its controls are not built.
    onDialog = [&windowShownEmpty](const DialogRequest&) {
      QWidget* window = MainWindowWidget();
      windowShownEmpty =
          window && window->isVisible() && window->findChildren<QWidget*>("deviceChoice").isEmpty();
    };
    for (std::size_t i = 0; i < c.dialogs.size(); ++i) Answer(Answer::Ok);
    // Only the first argument is imported; the second must add neither a dialog nor a setting.
    Start({c.argument, "ignored.cfg"});
    EXPECT_EQ(DialogTexts(), c.dialogs);
    if (!c.dialogs.empty()) {
      EXPECT_TRUE(windowShownEmpty) << "the error shows over the still empty window";
    }
    EXPECT_EQ(state.config.DeviceModel, c.model);
    EXPECT_EQ(GetState(state.deviceChoice), c.model);
    EXPECT_EQ(state.config.singleStage.To, c.model == Model::OBi202 ? "18005551212" : "");
    // The file changes only the Single Stage Dialing number, so the ports must equal the defaults
    // of whichever model ended up loaded.
    EXPECT_EQ(state.config.ports, DefaultConfiguration(c.model).ports);
    EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
    Stop();
    ForgetDialogs();
    // The callback holds a reference to a variable of this round, so it must be gone before the
    // round ends.
    onDialog = nullptr;
  }
}

TEST_F(CommandsTest, OutputsProposeTheirNamesAddTheirExtensionsAndWriteTheRun) {
  struct Case {
    int item;
    std::string title, proposed, patterns, chosen, written, kind;
  };
  // The extension rule is the one for exports: "plan.obi" stays and "list." becomes "list..txt".
  const std::vector<Case> cases = {
      {MenuItem::OutputXmlFile, "Output XML File", "routelark.xml",
       "XML (*.xml)|*.xml|All files (*.*)|*.*", "plan", "plan.xml", "XML"},
      {MenuItem::OutputXmlFile, "Output XML File", "routelark.xml",
       "XML (*.xml)|*.xml|All files (*.*)|*.*", "plan.obi", "plan.obi", "XML"},
      {MenuItem::OutputTextFile, "Output Text File", "routelark.txt",
       "Text (*.txt)|*.txt|All files (*.*)|*.*", "list", "list.txt", "Text"},
      {MenuItem::OutputTextFile, "Output Text File", "routelark.txt",
       "Text (*.txt)|*.txt|All files (*.*)|*.*", "list.", "list..txt", "Text"},
  };
  Start();
  Edit();  // outputs neither ask about changes nor take the snapshot
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    AnswerPath(PathIn(c.chosen));
    Choose(c.item);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].kind, DialogRequest::Kind::SaveFile);
    EXPECT_EQ(Dialogs()[0].title, c.title);
    // Unlike an export, an output does not propose the last file written: the second XML round
    // still expects "routelark.xml" after "plan.xml".
    EXPECT_EQ(Dialogs()[0].text, PathIn(c.proposed));
    EXPECT_EQ(Dialogs()[0].patterns, c.patterns);
    EXPECT_EQ(ReadFile(PathIn(c.written)), Expected(c.kind));
    EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
    ForgetDialogs();
  }
  // Expected() uses the same generator as the window, so a wrong stamp format would pass above.
  // The literal text pins it, month before day.
  EXPECT_THAT(ReadFile(PathIn("plan.xml")),
              HasSubstr("<!-- OBi Configuration File (14:05:09     08/05/2013, Monday) -->\n"));
  EXPECT_THAT(ReadFile(PathIn("list.txt")), HasSubstr("Device: OBi110\r\n"));
}

TEST_F(CommandsTest, OnlyAnXmlRunWithWarningsEndsWithTheNotice) {
  Start();
  // Checks the premise that the starting configuration gives no warnings. The timestamp is left
  // empty because only the warnings are looked at.
  ASSERT_TRUE(GenerateOutputBytes(state.config, "XML", {}).warnings.empty());
  AnswerPath(PathIn("quiet.xml"));
  Choose(MenuItem::OutputXmlFile);
  EXPECT_EQ(Dialogs().size(), 1u);

  MakeAWarning();
  ASSERT_FALSE(GenerateOutputBytes(state.config, "XML", {}).warnings.empty());
  ForgetDialogs();
  AnswerPath(PathIn("warned.xml"));
  Answer(Answer::Ok);
  Choose(MenuItem::OutputXmlFile);
  EXPECT_THAT(DialogTexts(), ElementsAre("Output XML File: " + PathIn("routelark.xml"),
                                         "Information:        Warnings Present\n\n          See "
                                         "File -> Output Text File or Tools -> Preview Output"));
  // The notice does not hold back the file, which is written in full.
  EXPECT_EQ(ReadFile(PathIn("warned.xml")), Expected("XML"));

  ForgetDialogs();
  AnswerPath(PathIn("warned.txt"));
  Choose(MenuItem::OutputTextFile);
  EXPECT_EQ(Dialogs().size(), 1u) << "the text listing holds the warnings itself";
  EXPECT_THAT(ReadFile(PathIn("warned.txt")), HasSubstr("\r\nWarnings:\r\n"));
}

TEST_F(CommandsTest, OutputAsksBeforeReplacingAFileAndNoLeavesItAlone) {
  Start();
  WriteFile(PathIn("plan.xml"), "old plan\n");
  AnswerPath(PathIn("plan.xml"));
  Answer(Answer::No);
  Choose(MenuItem::OutputXmlFile);
  EXPECT_THAT(DialogTexts(),
              ElementsAre("Output XML File: " + PathIn("routelark.xml"), kOutputExists));
  EXPECT_EQ(Dialogs()[1].buttons, Buttons::YesNo);
  EXPECT_EQ(ReadFile(PathIn("plan.xml")), "old plan\n");

  AnswerPath(PathIn("plan.xml"));
  Answer(Answer::Yes);
  Choose(MenuItem::OutputXmlFile);
  EXPECT_EQ(ReadFile(PathIn("plan.xml")), Expected("XML"));
}

TEST_F(CommandsTest, CancelledOutputWritesNothing) {
  Start();
  AnswerPath("");
  Choose(MenuItem::OutputTextFile);
  EXPECT_EQ(Dialogs().size(), 1u);
  EXPECT_THAT(
      QDir(QString::fromStdString(Dir())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
      IsEmpty());
}

TEST_F(CommandsTest, TheXmlStampShowsLocalTimeUnlessToldUtc) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer only
  // tells whether the variable was set.
  const std::string before = saved ? saved : "";
  // Daylight time runs from the second Sunday in March to the first in November, so the August
  // moment is four hours behind UTC and 14:05:09 becomes 10:05:09.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // a rule, no time zone files needed
  tzset();
  Start();
  state.clockIsUtc = false;
  AnswerPath(PathIn("local.xml"));
  Choose(MenuItem::OutputXmlFile);
  // An expectation rather than an assertion, so a failure still reaches the lines that restore the
  // time zone for later tests.
  EXPECT_THAT(ReadFile(PathIn("local.xml")),
              HasSubstr("<!-- OBi Configuration File (10:05:09     08/05/2013, Monday) -->\n"));
  // An unset TZ is not the same as an empty one, so the two cases are restored differently.
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace routelark::ui::testing
