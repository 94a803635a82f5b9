// SPDX-License-Identifier: Apache-2.0
// The window's loop: what waits for the field being edited, and what a
// rebuild leaves behind.
#include <gmock/gmock.h>

#include "model/config_file.h"
#include "tests/ui/form/panel_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::IsEmpty;

class EventLoopTest : public PanelTest {
 protected:
  // PH1 with its 911 redirect on, a tick on its Auto Attendant box when
  // asked, and a number half typed into its redirect field.
  void StartEditingTheRedirectNumber(bool withAChange) {
    Configuration config = DefaultConfiguration(Model::OBi110);
    config.portFlag(0, PortFlag::NineOneOneRedirectEnable) = 1;
    config.portFlag(0, PortFlag::AutoAttendantEnable) = 0;
    StartWith(config);
    if (withAChange) ClickOn("PH1.AutoAttendantEnable");
    TypeKeys("PH1.NineOneOneRedirectTo", "555");
    ASSERT_TRUE(Focused("PH1.NineOneOneRedirectTo"));
    ASSERT_EQ(state.config.portString(0, PortString::NineOneOneRedirectTo), "555");
  }
};

// Closing waits like a command: the half-typed number is checked before the
// change prompt, so an export from the prompt never holds it.
TEST_F(EventLoopTest, ClosingChecksTheEditedFieldBeforeItsPrompt) {
  StartEditingTheRedirectNumber(true);
  Answer(Answer::Yes);
  AnswerPath(PathIn("closing.cfg"));
  CloseByUser();
  EXPECT_EQ(state.config.portString(0, PortString::NineOneOneRedirectTo), "");
  EXPECT_EQ(state.config.portFlag(0, PortFlag::AutoAttendantEnable), 1);
  EXPECT_EQ(ReadFile(PathIn("closing.cfg")), WriteConfigurationFile(state.config));
  EXPECT_TRUE(state.QuitRequested);
}

// A number that the check clears was no change, so there is nothing to ask.
TEST_F(EventLoopTest, ANumberClearedOnClosingLeavesNothingToAsk) {
  StartEditingTheRedirectNumber(false);
  CloseByUser();
  EXPECT_THAT(Dialogs(), IsEmpty());
  EXPECT_TRUE(state.QuitRequested);
}

}  // namespace
}  // namespace routelark::ui::testing
