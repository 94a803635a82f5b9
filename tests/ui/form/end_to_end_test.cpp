// A whole session through the widgets: edit a configuration on both phone
// ports, several trunk pages and the Single Stage Dialing row, export it,
// write both outputs, and check them against what the command-line tool's
// library path makes of the exported file.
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
  EXPECT_EQ(edited.trunkFlag(Trunk::SP1, TrunkFlag::TenDigitDialingEnable), 1);  // implied by the area code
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

}  // namespace
}  // namespace routelark::ui::testing
