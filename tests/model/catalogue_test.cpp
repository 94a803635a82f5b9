// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "model/catalogue.h"
#include "model/configuration.h"
#include "model/defaults.h"

namespace routelark {
namespace {

// Checks the catalogue of device models and trunks, and the rule that decides whether a
// configuration counts as edited. Names sit at the positions given by the Model and Trunk
// constants, so the tests look them up by index and build each model's trunk list from them. The
// edit rule compares the current values with a snapshot taken earlier.
TEST(Catalogue, ListsKeepTheirTextsAndOrders) {
  EXPECT_EQ(DeviceNames[1], "OBi110");
  EXPECT_EQ(DeviceNames[5], "OBi302");
  EXPECT_EQ(TrunkNames[Trunk::VG6], "VG6");
  EXPECT_EQ(TrunkNames[Trunk::LINE], "LINE");
}

// Matching is exact in case and length: line in lower case and SP1 with a trailing blank both give
// kNoTrunk. So does OBiTALK, although a configuration can hold it as its single stage trunk.
TEST(Catalogue, TrunkIndexOfMatchesWholeTokensOnly) {
  const struct {
    const char* text;
    int index;
  } cases[] = {
      {"SP1", 0},     {"BT2", 5},         {"VG7", 9},
      {"LINE", 10},   {"line", kNoTrunk}, {"OBiTALK", kNoTrunk},
      {"", kNoTrunk}, {"SP1 ", kNoTrunk},
  };
  for (const auto& c : cases) EXPECT_EQ(TrunkIndexOf(c.text), c.index) << c.text;
}

// The four-service models have SP3, SP4, BT1 and BT2 in place of VG3 and VG4, and OBi100 alone
// lacks LINE.
TEST(Catalogue, ModelGroupsAndTrunkBoxes) {
  const struct {
    int model;
    bool twoPort, fourService;
    const char* trunks;
  } cases[] = {
      {Model::OBi100, false, false, "SP1 SP2 VG3 VG4 VG6 VG7 "},
      {Model::OBi110, false, false, "SP1 SP2 VG3 VG4 VG6 VG7 LINE "},
      {Model::OBi200, false, true, "SP1 SP2 SP3 SP4 BT1 BT2 VG6 VG7 LINE "},
      {Model::OBi202, true, true, "SP1 SP2 SP3 SP4 BT1 BT2 VG6 VG7 LINE "},
      {Model::OBi300, false, true, "SP1 SP2 SP3 SP4 BT1 BT2 VG6 VG7 LINE "},
      {Model::OBi302, true, true, "SP1 SP2 SP3 SP4 BT1 BT2 VG6 VG7 LINE "},
  };
  for (const auto& c : cases) {
    std::string trunks;
    for (int t = 0; t < kTrunkCount; ++t) {
      // The blank after each name matches the one that ends the expected strings.
      if (ModelHasTrunk(c.model, t)) trunks += std::string(TrunkNames[t]) + " ";
    }
    EXPECT_EQ(trunks, c.trunks) << DeviceNames[c.model];
    EXPECT_EQ(TwoPortModel(c.model), c.twoPort);
    EXPECT_EQ(FourServiceModel(c.model), c.fourService);
    EXPECT_EQ(PortCountOf(c.model), c.twoPort ? 2 : 1);
  }
}

TEST(ChangeRule, EveryFieldButTheModelCounts) {
  const Configuration base = DefaultConfiguration(Model::OBi110);
  const ConfigurationSnapshot snapshot = TakeSnapshot(base);
  EXPECT_TRUE(IsUnchanged(base, snapshot));

  using Edit = void (*)(Configuration&);
  const struct {
    const char* name;
    Edit edit;
    bool unchanged;
  } cases[] = {
      {"model only", [](Configuration& c) { c.DeviceModel = Model::OBi302; }, true},
      {"PH2 flag on a one-port model",
       [](Configuration& c) { c.portFlag(1, PortFlag::VG7Enable) = 1; }, false},
      {"port string letter case",
       [](Configuration& c) { c.portString(0, PortString::PrimaryLine) = "Line"; }, false},
      {"trunk flag of a trunk the model lacks",
       [](Configuration& c) { c.trunkFlag(Trunk::BT2, TrunkFlag::IPDialingEnable) = 1; }, false},
      {"trunk string",
       [](Configuration& c) { c.trunkString(Trunk::LINE, TrunkString::UserRules) = "x"; }, false},
      {"single stage enable", [](Configuration& c) { c.singleStage.Enable = 1; }, false},
      {"single stage To", [](Configuration& c) { c.singleStage.To = "2=1"; }, false},
      {"tick and untick",
       [](Configuration& c) {
         // The flag is 1 by default, so the second write restores it. The rule compares values and
         // does not remember that a field was touched.
         c.portFlag(0, PortFlag::SpeedDialEnable) = 0;
         c.portFlag(0, PortFlag::SpeedDialEnable) = 1;
       },
       true},
      {"type and restore",
       [](Configuration& c) {
         c.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = "sp2(1)";
         c.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = "";
       },
       true},
  };
  for (const auto& c : cases) {
    // Editing a copy keeps one case from affecting the next and leaves base equal to the snapshot.
    Configuration edited = base;
    c.edit(edited);
    EXPECT_EQ(IsUnchanged(edited, snapshot), c.unchanged) << c.name;
  }
}

}  // namespace
}  // namespace routelark
