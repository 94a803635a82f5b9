// SPDX-License-Identifier: Apache-2.0
// The main window: start-up, the window and its menus, the Device box and
// the model change, closing, Exit, Defaults and About.
#include <gmock/gmock.h>

#include <QAction>
#include <QColorSpace>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/ui/ui_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Expected entries for DialogTexts(), which gives each dialog as its title, a colon and a space,
// then its text. The comparison is exact, so the run of spaces in the reset prompt counts.
const std::string kChangedPrompt = "Information: " + std::string(kConfigChangedText);
const std::string kResetPrompt = "Information:                    Reset to Defaults?";

// Edit() writes straight into state.config without touching a control. That is enough to bring up
// the change prompt, while the Single Stage field on screen is not updated.
class MainWindowTest : public UiTest {
 protected:
  // A setting edited as a panel would edit it.
  void Edit() { state.config.singleStage.From = "5551212"; }
  // Tells a kept configuration from a reset one: loading the defaults overwrites the number that
  // Edit() put there.
  bool Edited() const { return state.config.singleStage.From == "5551212"; }
};

TEST_F(MainWindowTest, StartsOnObi110WithItsDefaultsAndTheFirstPages) {
  Start();
  EXPECT_THAT(Dialogs(), IsEmpty());
  EXPECT_EQ(state.config.DeviceModel, Model::OBi110);
  EXPECT_EQ(state.config.ports, DefaultConfiguration(Model::OBi110).ports);
  EXPECT_EQ(GetState(state.deviceChoice), Model::OBi110);
  // An assertion, because the loop below reads one item for each model index.
  ASSERT_EQ(ItemCount(state.deviceChoice), kModelCount);
  for (int model = 0; model < kModelCount; ++model)
    EXPECT_EQ(ItemText(state.deviceChoice, model), DeviceNames[model]);
  EXPECT_EQ(GetText(state.deviceLabel), "Device:");
  EXPECT_EQ(state.pages.SelectedPortPage, 0);
  EXPECT_EQ(state.pages.SelectedTrunkPage, 0);
  // Start-up leaves the snapshot equal to the configuration, so an untouched window has nothing to
  // ask about when it closes.
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
  EXPECT_FALSE(state.QuitRequested);
}

TEST_F(MainWindowTest, WindowHasAFixedInnerAreaBelowItsMenuBarAndNoMaximiseButton) {
  Start();
  auto* window = qobject_cast<QMainWindow*>(MainWindowWidget());
  ASSERT_NE(window, nullptr);
  // Qt shows "[*]" as its modified mark, and as nothing while unmodified.
  EXPECT_EQ(window->windowTitle(), "Routelark[*]");
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->centralWidget()->size(), QSize(500, 725));
  EXPECT_EQ(ClientWidth(), 500);
  // The menu bar takes its height on top of the 725 pixels of the inner area instead of out of
  // them. A bar 22 pixels high, for instance, would make the window 747 high.
  EXPECT_EQ(window->centralWidget()->y(), window->menuBar()->height());
  EXPECT_GT(window->menuBar()->height(), 0);
  // Equal minimum and maximum sizes are what stop the user from resizing the window.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_EQ(window->size(), QSize(500, 725 + window->menuBar()->height()));
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(window->windowIcon().isNull());
  // Made when asked for: each size has the pixels of the program's picture
  // of that size (the picture's colour space tag aside).
  const auto pixels = [](const QImage& image) {
    // QImage equality also compares the pixel format, so both pictures are brought to one format
    // before they are compared.
    QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    converted.setColorSpace(QColorSpace());
    return converted;
  };
  const QIcon icon = window->windowIcon();
  ASSERT_EQ(icon.availableSizes().size(), 4);
  for (const QSize& size : icon.availableSizes()) {
    // The width picks the file: a 32-pixel entry would be compared with routelark-32.png. A size
    // without a picture of its own stops the test at the assertion below.
    const QImage shipped(QString(ROUTELARK_ICON_DIR "/routelark-%1.png").arg(size.width()));
    ASSERT_FALSE(shipped.isNull()) << size.width();
    EXPECT_TRUE(pixels(icon.pixmap(size).toImage()) == pixels(shipped)) << size.width();
  }
}

TEST_F(MainWindowTest, MenuBarHoldsEveryCommandInOrder) {
  Start();
  auto* window = qobject_cast<QMainWindow*>(MainWindowWidget());
  ASSERT_NE(window, nullptr);
  // The menus are flattened into one list: a title gets a colon, a separator becomes a dash. Only
  // one level is walked, so Open Recent counts as a single line whatever it may hold.
  std::vector<std::string> lines;
  for (QAction* title : window->menuBar()->actions()) {
    lines.push_back(ShownText(title).toStdString() + ":");
    for (QAction* item : title->menu()->actions()) {
      lines.push_back(item->isSeparator() ? "-" : ShownText(item).toStdString());
    }
  }
  EXPECT_THAT(lines,
              ElementsAre("File:", "Output XML File", "-", "Output Text File", "-",
                          "Save Configuration", "Export Configuration", "Import Configuration",
                          "Open Recent", "-", "Exit", "Edit:", "Undo", "Redo", "-", "Defaults",
                          "View:", "Zoom In", "Zoom Out", "Actual Size", "Tools:", "Preview Output",
                          "Test Dialing", "Rule Builder", "Help:", "Routelark Handbook", "About"));
}

TEST_F(MainWindowTest, AboutShowsTheVersionOfTheProgram) {
  Start();
  // The answer is queued before the command, since the dialog is opened and answered within
  // Choose().
  Answer(Answer::Ok);
  Choose(MenuItem::About);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].title, "About");
  // The version that routelark --version prints.
  EXPECT_EQ(Dialogs()[0].text,
            "            Routelark\n\n                 Version: " ROUTELARK_VERSION);
  EXPECT_EQ(Dialogs()[0].buttons, Buttons::Ok);
}

// Closing the window and Exit both end the program only when the change
// prompt allows it.
TEST_F(MainWindowTest, ClosingAndExitAskOnlyWhenSomethingChanged) {
  struct Case {
    const char* name;
    bool edited;
    // The type is written out in full because the fixture's function Answer() hides it here. In
    // Answer::No the plain name works, as lookup before a double colon ignores functions.
    std::vector<routelark::ui::Answer> answers;
    const char* exportPath;  // answer of the export dialog; nullptr: none asked
    bool quits;
    std::vector<std::string> dialogs;
  };
  // The export dialog is recorded with the path it proposes, routelark.cfg in the test's
  // directory.
  const std::string exportDialog = "Export Configuration: " + PathIn("routelark.cfg");
  const std::vector<Case> cases = {
      {"unchanged", false, {}, nullptr, true, {}},
      {"changed, No", true, {Answer::No}, nullptr, true, {kChangedPrompt}},
      {"changed, Cancel", true, {Answer::Cancel}, nullptr, false, {kChangedPrompt}},
      {"changed, Yes, export cancelled",
       true,
       {Answer::Yes},
       "",
       false,
       {kChangedPrompt, exportDialog}},
      {"changed, Yes, exported",
       true,
       {Answer::Yes},
       "saved",
       true,
       {kChangedPrompt, exportDialog}},
  };
  // Both ways out run through the same table and must give the same dialogs and the same result.
  for (bool byExit : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(byExit ? "Exit: " : "close: ") + c.name);
      Start();
      if (c.edited) Edit();
      for (routelark::ui::Answer answer : c.answers) Answer(answer);
      // Three cases: nullptr queues nothing, an empty string cancels the export dialog, and a name
      // becomes a path in the test's directory.
      if (c.exportPath) AnswerPath(*c.exportPath ? PathIn(c.exportPath) : "");
      if (byExit) {
        Choose(MenuItem::Exit);
      } else {
        CloseByUser();
      }
      EXPECT_EQ(state.QuitRequested, c.quits);
      EXPECT_EQ(DialogTexts(), c.dialogs);
      EXPECT_NE(MainWindowWidget(), nullptr) << "the window stays until shutdown";
      if (c.exportPath && *c.exportPath) {
        // The answer was "saved" without an extension, yet the file is read as saved.cfg: the
        // export adds the extension itself.
        EXPECT_EQ(ReadFile(PathIn("saved.cfg")), WriteConfigurationFile(state.config));
        // The Exit round exports to the same name, and a file left from the close round could
        // satisfy its check without a new export.
        std::remove(PathIn("saved.cfg").c_str());
      }
      // Each case needs a fresh program and an empty dialog record, because DialogTexts() is
      // compared as a whole.
      Stop();
      ForgetDialogs();
    }
  }
}

TEST_F(MainWindowTest, ModelChangeLoadsTheNewModelsDefaultsUnlessCancelled) {
  struct Case {
    const char* name;
    bool edited;
    std::vector<routelark::ui::Answer> answers;
    // The model picked in the Device box, which differs from the model afterwards when the prompt
    // is cancelled.
    int pick;
    int model;  // afterwards
    std::vector<std::string> dialogs;
  };
  const std::vector<Case> cases = {
      {"unchanged", false, {}, Model::OBi202, Model::OBi202, {}},
      {"changed, No", true, {Answer::No}, Model::OBi202, Model::OBi202, {kChangedPrompt}},
      {"changed, Cancel", true, {Answer::Cancel}, Model::OBi202, Model::OBi110, {kChangedPrompt}},
      {"same model", true, {}, Model::OBi110, Model::OBi110, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    if (c.edited) Edit();
    // Moves off the first page, so that the return to page 0 after a model change can be seen.
    state.pages.SelectedTrunkPage = 1;
    for (routelark::ui::Answer answer : c.answers) Answer(answer);
    Pick(state.deviceChoice, c.pick);
    EXPECT_EQ(DialogTexts(), c.dialogs);
    EXPECT_EQ(state.config.DeviceModel, c.model);
    EXPECT_EQ(GetState(state.deviceChoice), c.model) << "the Device box shows the model in use";
    // The program starts on OBi110, so any other model means that the change went through.
    // "changed, Cancel" picks OBi202 but stays on OBi110 and takes the else branch, where the edit
    // must still be there; so does "same model", which asks nothing even though something was
    // edited.
    if (c.model != Model::OBi110) {
      EXPECT_EQ(state.config.ports, DefaultConfiguration(c.model).ports);
      EXPECT_EQ(state.pages.SelectedTrunkPage, 0);
      EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
    } else {
      EXPECT_EQ(Edited(), c.edited) << "nothing is reset";
    }
    Stop();
    ForgetDialogs();
  }
}

// The reset question comes first, and the change prompt follows only after a Yes with an edit
// pending. "Yes, changed, Cancel" therefore records two dialogs and resets nothing, while "No"
// records one.
TEST_F(MainWindowTest, DefaultsAsksTwiceWhenSomethingChanged) {
  struct Case {
    const char* name;
    bool edited;
    std::vector<routelark::ui::Answer> answers;
    bool reset;
    std::vector<std::string> dialogs;
  };
  const std::vector<Case> cases = {
      {"No", true, {Answer::No}, false, {kResetPrompt}},
      {"Yes, unchanged", false, {Answer::Yes}, true, {kResetPrompt}},
      {"Yes, changed, Cancel",
       true,
       {Answer::Yes, Answer::Cancel},
       false,
       {kResetPrompt, kChangedPrompt}},
      {"Yes, changed, No", true, {Answer::Yes, Answer::No}, true, {kResetPrompt, kChangedPrompt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // Written directly, past the Device box and its prompt. The "Yes, unchanged" case relies on
    // this alone not counting as a change.
    state.config.DeviceModel = Model::OBi302;  // Defaults keeps the model in use
    if (c.edited) Edit();
    state.pages.SelectedTrunkPage = 1;
    for (routelark::ui::Answer answer : c.answers) Answer(answer);
    Choose(MenuItem::Defaults);
    EXPECT_EQ(DialogTexts(), c.dialogs);
    // Guards the index on the next line, since the check of the texts above does not stop the
    // test.
    ASSERT_FALSE(Dialogs().empty());
    EXPECT_EQ(Dialogs()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(state.config.DeviceModel, Model::OBi302);
    if (c.reset) {
      EXPECT_EQ(state.config.ports, DefaultConfiguration(Model::OBi302).ports);
      // Edit() changes the Single Stage row, so this comparison is the one that shows the edit is
      // gone.
      EXPECT_EQ(state.config.singleStage, DefaultConfiguration(Model::OBi302).singleStage);
      EXPECT_EQ(state.pages.SelectedTrunkPage, 0);
      // The reset renews the snapshot too, so the fresh defaults do not count as a change.
      EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
    } else {
      EXPECT_EQ(Edited(), c.edited);
      // A refused reset leaves the view alone as well as the settings.
      EXPECT_EQ(state.pages.SelectedTrunkPage, 1);
    }
    Stop();
    ForgetDialogs();
  }
}

}  // namespace
}  // namespace routelark::ui::testing
