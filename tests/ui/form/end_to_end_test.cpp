// SPDX-License-Identifier: Apache-2.0
// A whole session through the widgets: edit a configuration on both phone
// ports, several trunk pages and the Single Stage Dialing row, export it,
// write both outputs, and check them against what the command-line tool's
// library path makes of the exported file.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <ctime>

#include "generate/run.h"
#include "model/config_file.h"
#include "model/start_state.h"
#include "tests/ui/form/panel_fixture.h"

namespace routelark::ui::testing {
namespace {

// The fixture's fixed moment: 14:05:09 on Monday, 5 August 2013 (UTC).
Timestamp FixtureMoment() {
  const std::time_t moment = 1375711509;
  std::tm parts{};
  gmtime_r(&moment, &parts);
  return TimestampFromTm(parts);
}

class EndToEndTest : public PanelTest {
 protected:
  void EditEverywhere() {
    PickText(state.deviceChoice, "OBi202");
    ASSERT_EQ(state.config.DeviceModel, Model::OBi202);

    ClickOn("PH1.VG6Enable");
    PickOn("PH1.PrimaryLine", "SP2");
    ClickOn("PH1.NineOneOneEnable");
    PickOn("PH1.NineOneOneTrunk", "SP2");
    ClickOn("PH1.NineOneOneRedirectEnable");
    TypeKeys("PH1.NineOneOneRedirectTo", "5551234");
    ClickOn("PH1.TenDigitRedirectEnable");
    PickOn("PH1.TenDigitRedirectTrunk", "SP3");

    ClickOn("SP1.SevenDigitDialingEnable");
    ClickOn("SP1.SevenDigitAddAreaCodeEnable");
    TypeKeys("SP1.SevenDigitAddAreaCode", "415");
    ClickOn("SP1.UserRulesEnable");
    Type(Named("SP1.UserRules"), " 1xxx | 2xxx |");
    ClickOn("SP1.TrustedCallersEnable");
    Type(Named("SP1.TrustedCallers"), "5551111 |");
    ClickOn("SP1.ForkCallsToEnable");
    Type(Named("SP1.ForkCallsTo"), "sp2(5552222)");
    ClickOn("SP1.ForkCallsToAAEnable");
    SwitchTab(state.trunkPanel, 4);
    ASSERT_EQ(GetText(state.trunkPanel), "VG6");
    ClickOn("VG6.SIPURIDialingEnable");

    SwitchTab(state.portPanel, 1);
    ClickOn("PH2.BT1Enable");
    ClickOn("PH2.SecondDialToneEnable");
    PickOn("PH2.SecondDialTone", "od");
    SwitchTab(state.trunkPanel, 4);
    ASSERT_EQ(GetText(state.trunkPanel), "BT1");
    ClickOn("BT1.ServiceCodesEnable");

    ClickOn("SingleStage.Enable");
    PickOn("SingleStage.Trunk", "SP1");
    Type(Named("SingleStage.From"), "5551234 |");
    Type(Named("SingleStage.To"), "18005551234");
  }
};

TEST_F(EndToEndTest, WidgetsExportAndOutputWhatTheToolMakesOfTheFile) {
  Start();
  EditEverywhere();
  const Configuration edited = state.config;
  EXPECT_EQ(edited.portString(0, PortString::NineOneOneRedirectTo), "5551234");
  EXPECT_EQ(edited.trunkString(Trunk::SP1, TrunkString::UserRules), "1xxx|2xxx");
  EXPECT_EQ(edited.trunkFlag(Trunk::SP1, TrunkFlag::TenDigitDialingEnable),
            1);  // implied by the area code
  EXPECT_EQ(edited.portFlag(1, PortFlag::BT1Enable), 1);
  EXPECT_EQ(edited.singleStage.To, "18005551234");

  AnswerPath(PathIn("edited"));
  Choose(MenuItem::ExportConfiguration);
  const std::string file = ReadFile(PathIn("edited.cfg"));
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
  const Configuration loaded = ConfigurationAtStart(file);  // as routelark-gen reads it
  EXPECT_EQ(loaded, edited);

  const GeneratedOutput xml = GenerateOutputBytes(loaded, "XML", FixtureMoment());
  const GeneratedOutput text = GenerateOutputBytes(loaded, "Text", FixtureMoment());
  AnswerPath(PathIn("plan"));
  if (!xml.warnings.empty()) Answer(routelark::ui::Answer::Ok);  // "warnings present"
  Choose(MenuItem::OutputXmlFile);
  AnswerPath(PathIn("plan"));
  Choose(MenuItem::OutputTextFile);
  EXPECT_EQ(ReadFile(PathIn("plan.xml")), xml.bytes);
  EXPECT_EQ(ReadFile(PathIn("plan.txt")), text.bytes);
  EXPECT_NE(xml.bytes.find("5551234"), std::string::npos);
  EXPECT_EQ(state.config, edited);  // outputs change nothing

  // Started again with the file on its command line, the window shows the
  // same settings and writes the same plan.
  Stop();
  Start({PathIn("edited")});
  EXPECT_EQ(state.config, loaded);
  EXPECT_EQ(Shown("SP1.UserRules"), "1xxx|2xxx");
  EXPECT_TRUE(Ticked("PH1.VG6Enable"));
  AnswerPath(PathIn("again.xml"));
  if (!xml.warnings.empty()) Answer(routelark::ui::Answer::Ok);
  Choose(MenuItem::OutputXmlFile);
  EXPECT_EQ(ReadFile(PathIn("again.xml")), xml.bytes);
}

// Answers each real file dialog that opens with the file name, and fails on
// any other modal window, closing it.
class RealFileDialogs {
 public:
  explicit RealFileDialogs(QString name) : name_(std::move(name)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        opened.push_back(dialog->directory().absolutePath());
        dialog->selectFile(name_);
        static_cast<QDialog*>(dialog)->accept();
      } else {
        ADD_FAILURE() << "unexpected " << modal->windowTitle().toStdString();
        modal->close();
      }
    });
    SetDialogResponder({});
    timer_.start();
  }
  std::vector<QString> opened;  // the folder each dialog opened in

 private:
  QString name_;
  QTimer timer_;
};

// In a folder named beyond ASCII, Export writes exactly the file chosen in
// the real dialog, and Import reads it back through the real dialog.
TEST_F(EndToEndTest, ExportAndImportThroughTheRealDialogsKeepNamesBeyondAscii) {
  const std::string folder = Dir() + "/B\xc3\xbcro";
  ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(folder)));
  Start();
  state.currentDirectory = folder;
  EditEverywhere();
  const Configuration edited = state.config;
  RealFileDialogs dialogs(QString::fromUtf8("plan\xc3\xa9.cfg"));
  Choose(MenuItem::ExportConfiguration);
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot)) << "the export succeeded";
  EXPECT_EQ(QDir(QString::fromUtf8(folder)).entryList(QDir::Files),
            QStringList({QString::fromUtf8("plan\xc3\xa9.cfg")}));

  state.config = DefaultConfiguration(Model::OBi110);
  state.snapshot = TakeSnapshot(state.config);
  Choose(MenuItem::ImportConfiguration);
  EXPECT_EQ(state.config, edited);
  EXPECT_EQ(dialogs.opened, std::vector<QString>(2, QString::fromUtf8(folder)));
}

}  // namespace
}  // namespace routelark::ui::testing
