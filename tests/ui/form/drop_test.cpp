// SPDX-License-Identifier: Apache-2.0
// A configuration file dropped on the window is imported as Import
// Configuration would import it: the change prompt first, then the file,
// the view rebuilt on the first pages and a snapshot, but no file dialog.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/ui/ui_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kChangedPrompt = "Information: " + std::string(kConfigChangedText);

class DropTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Configuration config = DefaultConfiguration(Model::OBi202);
    config.singleStage.To = "18005551212";
    WriteFile(PathIn("obi202.cfg"), WriteConfigurationFile(config));
  }

  // Drags the files over the control (0: the window itself) and drops them
  // there, as a file manager would; true when the drop was taken.
  bool Drop(const QList<QUrl>& files, Handle control = 0) {
    QWidget* target = control != 0 ? WidgetOf(control) : MainWindowWidget();
    if (target == nullptr) return false;
    QMimeData data;
    data.setUrls(files);
    data.setText(files.isEmpty() ? QString() : files.first().toString());
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    const bool taken = drop.isAccepted();
    Process();
    return taken;
  }
  QUrl File(std::string_view name) const {
    return QUrl::fromLocalFile(QString::fromStdString(PathIn(name)));
  }
};

TEST_F(DropTest, ADroppedFileIsImportedWithoutAFileDialog) {
  Start();
  state.pages.SelectedTrunkPage = 2;
  EXPECT_TRUE(Drop({File("obi202.cfg")}));
  EXPECT_THAT(Dialogs(), IsEmpty()) << "nothing had changed, and the file is already chosen";
  EXPECT_EQ(state.config.DeviceModel, Model::OBi202);
  EXPECT_EQ(GetState(state.deviceChoice), Model::OBi202);
  EXPECT_EQ(state.config.singleStage.To, "18005551212");
  EXPECT_EQ(GetText(state.singleStage.toField), "18005551212");
  EXPECT_EQ(state.pages.SelectedTrunkPage, 0);
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
  // The dropped file is the one Save writes.
  EXPECT_EQ(state.currentFile, File("obi202.cfg").toLocalFile().toStdString());
  EXPECT_TRUE(MainWindowWidget()->windowTitle().startsWith("obi202.cfg[*] "));
}

TEST_F(DropTest, UnsavedChangesAreAskedAboutFirst) {
  struct Case {
    const char* name;
    routelark::ui::Answer answer;
    bool imports;
  };
  const Case cases[] = {{"No", Answer::No, true}, {"Cancel", Answer::Cancel, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // Typed but not yet left: the drop waits until the field has had its say.
    Click(state.singleStage.check);
    Type(state.singleStage.fromField, "5551212");
    Answer(c.answer);
    EXPECT_TRUE(Drop({File("obi202.cfg")}, state.singleStage.fromField));
    EXPECT_THAT(DialogTexts(), ElementsAre(kChangedPrompt));
    EXPECT_EQ(state.config.DeviceModel, c.imports ? Model::OBi202 : Model::OBi110);
    EXPECT_EQ(state.config.singleStage.From, c.imports ? "" : "5551212");
    EXPECT_EQ(IsUnchanged(state.config, state.snapshot), c.imports);
    Stop();
    ForgetDialogs();
  }
}

// A file that is gone by the time it is dropped shows the open error with
// its path, as a missing file chosen in the dialog does.
TEST_F(DropTest, AMissingFileShowsTheOpenError) {
  Start();
  Answer(Answer::Ok);
  EXPECT_TRUE(Drop({File("gone.cfg")}));
  EXPECT_THAT(DialogTexts(), ElementsAre("Error: " + std::string(kUnableToOpenConfigText)));
  EXPECT_EQ(Dialogs().back().detail, PathIn("gone.cfg") + "\nNo such file or directory");
  EXPECT_EQ(state.config.DeviceModel, Model::OBi110);
}

// Only one configuration file on this machine is taken, its extension in
// any case; anything else is refused.
TEST_F(DropTest, OtherDropsAreRefused) {
  WriteFile(PathIn("plan.xml"), "<xml/>");
  const std::vector<std::pair<const char*, QList<QUrl>>> cases = {
      {"another kind of file", {File("plan.xml")}},
      {"two files", {File("obi202.cfg"), File("obi202.cfg")}},
      {"a remote file", {QUrl("https://example.org/obi202.cfg")}},
      {"a file on another host", {QUrl("file://example.org" + File("obi202.cfg").path())}},
      {"a path holding a NUL",
       {QUrl(File("obi202.cfg").toString().replace("obi202.cfg", "obi202.cfg%00x.cfg"))}},
      {"no file", {}},
  };
  Start();
  for (const auto& [name, files] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Drop(files));
    EXPECT_EQ(state.config.DeviceModel, Model::OBi110);
    EXPECT_THAT(Dialogs(), IsEmpty());
  }
  WriteFile(PathIn("OBI202.CFG"), ReadFile(PathIn("obi202.cfg")));
  EXPECT_TRUE(Drop({File("OBI202.CFG")}));
  EXPECT_EQ(state.config.DeviceModel, Model::OBi202);
}

// "file://localhost/path" names the file of this machine, as "file:///path".
TEST_F(DropTest, AFileOfLocalhostIsImported) {
  Start();
  EXPECT_TRUE(Drop({QUrl("file://localhost" + File("obi202.cfg").path())}));
  EXPECT_THAT(Dialogs(), IsEmpty());
  EXPECT_EQ(state.config.DeviceModel, Model::OBi202);
}

}  // namespace
}  // namespace routelark::ui::testing
