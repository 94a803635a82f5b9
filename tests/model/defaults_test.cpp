// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "model/defaults.h"

namespace routelark {
namespace {

// Pins down what DefaultConfiguration gives for the models in its table: the trunks ticked on a
// phone port, the primary line, the 911 trunk and the flags of the trunks. TickedTrunks turns a
// port's trunk flags into one string, so that a table row can state the whole set and a failure
// prints it. The last test changes a configuration in several places and expects ApplyDefaults to
// bring it to the defaults of the model it then holds.
std::string TickedTrunks(const Configuration& c, int port) {
  std::string out;
  for (int t = 0; t < kTrunkCount; ++t) {
    if (c.portFlag(port, t) == 1) out += std::string(TrunkNames[t]) + " ";
  }
  return out;
}

TEST(Defaults, PortsFollowTheModelGroups) {
  const struct {
    int model;
    const char* trunks;
    const char* primary;
    int nineOneOne;
    const char* nineOneOneTrunk;
  } cases[] = {
      {Model::OBi100, "SP1 SP2 ", "SP1", 0, ""},
      {Model::OBi110, "SP1 SP2 LINE ", "LINE", 1, "LINE"},
      {Model::OBi200, "SP1 SP2 SP3 SP4 ", "SP1", 0, ""},
      {Model::OBi202, "SP1 SP2 SP3 SP4 ", "SP1", 0, ""},
      {Model::OBi300, "SP1 SP2 SP3 SP4 ", "SP1", 0, ""},
      {Model::OBi302, "SP1 SP2 SP3 SP4 ", "SP1", 0, ""},
  };
  for (const auto& c : cases) {
    const Configuration config = DefaultConfiguration(c.model);
    for (int port = 0; port < kPortCount; ++port) {  // PH2 too, on every model
      SCOPED_TRACE(std::string(DeviceNames[c.model]) + " port " + std::to_string(port));
      EXPECT_EQ(TickedTrunks(config, port), c.trunks);
      EXPECT_EQ(config.portString(port, PortString::PrimaryLine), c.primary);
      EXPECT_EQ(config.portFlag(port, PortFlag::NineOneOneEnable), c.nineOneOne);
      EXPECT_EQ(config.portString(port, PortString::NineOneOneTrunk), c.nineOneOneTrunk);
      EXPECT_EQ(config.portString(port, PortString::SecondDialTone), "di2");
      EXPECT_EQ(config.portFlag(port, PortFlag::AutoAttendantEnable), 1);
      EXPECT_EQ(config.portFlag(port, PortFlag::SpeedDialEnable), 1);
      EXPECT_EQ(config.portFlag(port, PortFlag::TollFreeRedirectEnable), 0);
    }
    for (int t = 0; t < kTrunkCount; ++t) {
      EXPECT_EQ(config.trunkFlag(t, TrunkFlag::ForkCallsToPH2Enable),
                TwoPortModel(c.model) ? 1 : 0);
    }
    EXPECT_EQ(config.singleStage, (SingleStageDialing{0, "OBiTALK", "", ""}));
  }
}

TEST(Defaults, LineDiffersFromEveryOtherTrunk) {
  const Configuration config = DefaultConfiguration(Model::OBi110);
  auto flagsOf = [&](int t) {
    std::string out;
    // One digit per flag, in the order of the flag keys, so the position in the string tells which
    // flag differs: LINE starts with 101 where the other trunks have 000.
    for (int k = 0; k < kTrunkFlagCount; ++k) out += char('0' + config.trunkFlag(t, k));
    return out;
  };
  //                                   S U D 11 10 +1 7 AC +1 In iN SIP IP TC F AA P1 P2
  EXPECT_EQ(flagsOf(Trunk::LINE), "101110100100000010");
  for (int t = 0; t < Trunk::LINE; ++t) EXPECT_EQ(flagsOf(t), "000111000100000010") << t;
}

TEST(Defaults, ResetEverythingButTheModel) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  // The model is changed without its defaults, so the expected result is the OBi202's set, not
  // that of the OBi110 the configuration started with.
  config.DeviceModel = Model::OBi202;
  config.trunkString(Trunk::SP3, TrunkString::UserRules) = "123";
  config.portString(1, PortString::TollFreeRedirectTrunk) = "SP2";
  config.singleStage.From = "x";
  // Both pages start away from 0, or the checks after the reset would prove nothing.
  PageSelections pages{1, 3};
  ApplyDefaults(config, pages);
  EXPECT_EQ(config, DefaultConfiguration(Model::OBi202));
  EXPECT_EQ(pages.SelectedPortPage, 0);
  EXPECT_EQ(pages.SelectedTrunkPage, 0);
}

}  // namespace
}  // namespace routelark
