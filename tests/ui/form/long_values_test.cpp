// SPDX-License-Identifier: Apache-2.0
// Values from edited and hostile files survive the form: every text field
// shows its whole setting however long, an edit changes exactly what was
// typed, a digits-only field holding letters still takes typed digits, and
// an import then export gives the file back byte for byte, also after an
// edit elsewhere. A file with a value of megabytes opens at once.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/config_file.h"
#include "model/list_text.h"
#include "tests/ui/form/panel_fixture.h"
#include "tests/ui/same_text.h"

namespace routelark::ui::testing {
namespace {

using namespace TrunkFlag;
using namespace TrunkString;

std::string Repeated(std::string_view unit, std::size_t atLeast) {
  std::string text;
  while (text.size() < atLeast) text += unit;
  return text;
}

// Every text field of the window, and the setting it shows.
struct TextField {
  const char* name;
  std::string& (*bound)(Configuration&);
  bool digitsOnly;
};
const TextField kTextFields[] = {
    {"PH1.NineOneOneRedirectTo",
     [](Configuration& c) -> std::string& {
       return c.portString(0, PortString::NineOneOneRedirectTo);
     },
     true},
    {"PH1.FourOneOneRedirectTo",
     [](Configuration& c) -> std::string& {
       return c.portString(0, PortString::FourOneOneRedirectTo);
     },
     true},
    {"SP1.UserRules",
     [](Configuration& c) -> std::string& { return c.trunkString(Trunk::SP1, UserRules); }, false},
    {"SP1.SevenDigitAddAreaCode",
     [](Configuration& c) -> std::string& {
       return c.trunkString(Trunk::SP1, SevenDigitAddAreaCode);
     },
     true},
    {"SP1.TrustedCallers",
     [](Configuration& c) -> std::string& { return c.trunkString(Trunk::SP1, TrustedCallers); },
     false},
    {"SP1.ForkCallsTo",
     [](Configuration& c) -> std::string& { return c.trunkString(Trunk::SP1, ForkCallsTo); },
     false},
    {"SingleStage.From", [](Configuration& c) -> std::string& { return c.singleStage.From; },
     false},
    {"SingleStage.To", [](Configuration& c) -> std::string& { return c.singleStage.To; }, false},
};

// OBi110 with every text field of PH1, SP1 and the Single Stage row enabled.
Configuration EveryFieldEnabled() {
  Configuration config = DefaultConfiguration(Model::OBi110);
  for (int flag : {PortFlag::NineOneOneEnable, PortFlag::NineOneOneRedirectEnable,
                   PortFlag::FourOneOneEnable, PortFlag::FourOneOneRedirectEnable}) {
    config.portFlag(0, flag) = 1;
  }
  config.portString(0, PortString::NineOneOneTrunk) = "SP1";
  config.portString(0, PortString::FourOneOneTrunk) = "SP1";
  for (int flag : {UserRulesEnable, SevenDigitDialingEnable, SevenDigitAddAreaCodeEnable,
                   TrustedCallersEnable, ForkCallsToEnable}) {
    config.trunkFlag(Trunk::SP1, flag) = 1;
  }
  config.singleStage.Enable = 1;
  return config;
}

class LongValuesTest : public PanelTest {
 protected:
  // The end of the field, as a click there and End put it.
  void ClickToTheEnd(std::string_view name) {
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(Named(name)));
    ASSERT_NE(edit, nullptr) << name;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_End);
    Process();
  }
  void KeyInto(std::string_view name, Qt::Key key) {
    QTest::keyClick(WidgetOf(Named(name)), key);
    Process();
  }
  std::string ExportTo(const std::string& path) {
    AnswerPath(path);
    if (std::filesystem::exists(path)) Answer(Answer::Yes);
    Choose(MenuItem::ExportConfiguration);
    return ReadFile(path);
  }
};

// Longer than Qt keeps by default, and far longer than a field lays out
// whole.
class EveryTextFieldTest : public LongValuesTest,
                           public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EveryTextFieldTest, ShowsItsWholeSettingAndAnEditChangesOnlyWhatWasTyped) {
  Configuration config = EveryFieldEnabled();
  for (const TextField& field : kTextFields) {
    field.bound(config) = field.digitsOnly ? Repeated("4155550123", GetParam())
                                           : Repeated("5551234|", GetParam()) + "9";
  }
  StartWith(config);
  for (const TextField& field : kTextFields) {
    SCOPED_TRACE(field.name);
    const std::string value = field.bound(config);
    ASSERT_TRUE(Enabled(field.name));
    EXPECT_TRUE(Same(Shown(field.name), value));
    ClickToTheEnd(field.name);
    KeyInto(field.name, Qt::Key_Backspace);
    EXPECT_TRUE(Same(field.bound(state.config), value.substr(0, value.size() - 1)));
    EXPECT_TRUE(Same(Shown(field.name), value.substr(0, value.size() - 1)));
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, EveryTextFieldTest, ::testing::Values(40000, 200000));

// The 40,000 bytes of the Single Stage From list, one character deleted: the
// export holds the other 39,999.
TEST_F(LongValuesTest, OneDeletedCharacterOfALongListCostsOneByte) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.singleStage.Enable = 1;
  config.singleStage.From = Repeated("5551234|", 40000);
  WriteFile(PathIn("long.cfg"), WriteConfigurationFile(config));
  Start({PathIn("long.cfg")});
  EXPECT_TRUE(Same(Shown("SingleStage.From"), config.singleStage.From));
  ClickToTheEnd("SingleStage.From");
  KeyInto("SingleStage.From", Qt::Key_Backspace);
  KeyInto("SingleStage.From", Qt::Key_Tab);
  config.singleStage.From.pop_back();
  const std::string exported = ExportTo(PathIn("after.cfg"));
  EXPECT_TRUE(Same(exported, WriteConfigurationFile(config)));
  Configuration read;
  ReadConfigurationFile(exported, read);
  EXPECT_EQ(read.singleStage.From.size(), 39999u);
}

// A digits-only field that a file filled with letters: typed digits go in,
// typed letters do not, and the third character drops the focus so that the
// whole text is checked by the usual rule.
TEST_F(LongValuesTest, AnAreaCodeHoldingALetterTakesTypedDigits) {
  const struct {
    const char* held;
    const char* typed;
    const char* whileTyping;
    bool focusDropped;
    const char* kept;
  } cases[] = {
      {"4x", "9", "4x9", true, "4x9"},
      {"4x", "a", "4x", false, ""},
      {"x", "0a", "x0", false, ""},
      {"4xy", "9", "4xy9", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held + std::string(" + ") + c.typed);
    Configuration config = DefaultConfiguration(Model::OBi110);
    config.trunkFlag(Trunk::SP1, SevenDigitDialingEnable) = 1;
    config.trunkFlag(Trunk::SP1, SevenDigitAddAreaCodeEnable) = 1;
    config.trunkString(Trunk::SP1, SevenDigitAddAreaCode) = c.held;
    StartWith(config);
    TypeKeys("SP1.SevenDigitAddAreaCode", c.typed);
    EXPECT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), c.whileTyping);
    EXPECT_EQ(Focused("SP1.SevenDigitAddAreaCode"), !c.focusDropped);
    LeaveField("SP1.SevenDigitAddAreaCode");
    EXPECT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), c.kept);
    EXPECT_EQ(Shown("SP1.SevenDigitAddAreaCode"), c.kept);
    Stop();
  }
}

// A value of megabytes, as an edited file may hold: the window opens and
// paints it at once (it took seconds and gigabytes when every field laid out
// its whole text), gives the file back byte for byte, and takes edits.
TEST_F(LongValuesTest, AValueOfMegabytesOpensAtOnceAndStaysWhole) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::SP1, UserRulesEnable) = 1;
  config.trunkString(Trunk::SP1, UserRules) = Repeated("1", 20'000'000);
  const std::string bytes = WriteConfigurationFile(config);
  WriteFile(PathIn("huge.cfg"), bytes);

  const auto start = std::chrono::steady_clock::now();
  Start({PathIn("huge.cfg")});
  MainWindowWidget()->repaint();
  Process();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0) << "to open and paint the window";

  EXPECT_TRUE(Same(ExportTo(PathIn("untouched.cfg")), bytes));
  ClickToTheEnd("SP1.UserRules");
  KeyInto("SP1.UserRules", Qt::Key_2);
  config.trunkString(Trunk::SP1, UserRules) += "2";
  EXPECT_TRUE(Same(ExportTo(PathIn("edited.cfg")), WriteConfigurationFile(config)));
}

// --- The fuzz corpus ------------------------------------------------------------

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The corpus file with every string value made at least this long, each by
// repeating itself.
std::string Stretched(const std::string& bytes, std::size_t atLeast) {
  Configuration config;
  ReadConfigurationFile(bytes, config);
  const auto stretch = [atLeast](std::string& value) {
    if (!value.empty()) value = Repeated(value, atLeast);
  };
  for (PortSettings& port : config.ports) {
    for (std::string& value : port.strings) stretch(value);
  }
  for (TrunkSettings& trunk : config.trunks) {
    for (std::string& value : trunk.strings) stretch(value);
  }
  stretch(config.singleStage.From);
  stretch(config.singleStage.To);
  return WriteConfigurationFile(config);
}

// Each corpus file, as it is and with its values stretched past what a field
// once held, goes in and out unchanged; an edit of a check box and, where one
// is open for typing, of a list field changes that setting and nothing else.
TEST_F(LongValuesTest, CorpusFilesGoInAndOutByteForByte) {
  const std::filesystem::path corpus =
      std::filesystem::path(ROUTELARK_FUZZ_DIR) / "corpus/config_file";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string original = Slurp(entry.path());
    for (const std::string& bytes : {original, Stretched(original, 40000)}) {
      SCOPED_TRACE(entry.path().filename().string() +
                   (bytes.size() > original.size() ? ", stretched" : ""));
      ++files;
      Configuration expected;
      ReadConfigurationFile(bytes, expected);
      ASSERT_TRUE(Same(WriteConfigurationFile(expected), bytes)) << "not as the program writes it";
      WriteFile(PathIn("in.cfg"), bytes);
      Start({PathIn("in.cfg")});
      EXPECT_TRUE(Same(ExportTo(PathIn("out.cfg")), bytes));

      ClickOn("PH1.SpeedDialEnable");
      expected.portFlag(0, PortFlag::SpeedDialEnable) ^= 1;
      for (const char* name : {"SingleStage.From", "SingleStage.To"}) {
        const TextField* field = nullptr;
        for (const TextField& f : kTextFields)
          field = f.name == std::string_view(name) ? &f : field;
        if (field == nullptr || !Enabled(name)) continue;
        ClickToTheEnd(name);
        KeyInto(name, Qt::Key_1);
        LeaveField(name);
        field->bound(expected) = CleanListText(field->bound(expected) + "1");
        break;
      }
      EXPECT_TRUE(Same(ExportTo(PathIn("out.cfg")), WriteConfigurationFile(expected)));
      Stop();
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace routelark::ui::testing
