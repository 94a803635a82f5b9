// SPDX-License-Identifier: Apache-2.0
// The items the form's trunk combo boxes offer, from the configuration alone.
#include <gtest/gtest.h>

#include "model/form_choices.h"

namespace routelark {
namespace {

// Ticks trunks in a configuration and checks which names the choice functions build from it, and
// in which order. Joined puts a list into one string with spaces between the items, so that a
// table row can state the whole list and an empty list reads as empty text.
std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : " ") + item;
  return joined;
}

TEST(PortChoiceItemsTest, EachKindOffersItsTrunksOfThatPortOnly) {
  Configuration config;
  config.DeviceModel = Model::OBi202;
  for (int t : {Trunk::SP1, Trunk::BT2, Trunk::VG4, Trunk::LINE}) config.portFlag(0, t) = 1;
  // Ticked on the other port, so SP3 must stay out of every list for port 0.
  config.portFlag(1, Trunk::SP3) = 1;
  const struct {
    TrunkItems kind;
    const char* items;
  } cases[] = {
      {TrunkItems::PrimaryLine, "SP1 BT2 LINE"},
      {TrunkItems::Trunks, "SP1 BT2 VG4 LINE"},
      {TrunkItems::TrunksNoBtOrLine, "SP1 VG4"},
      {TrunkItems::DialTones, "di di2 od"},
      {TrunkItems::None, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Joined(PortChoiceItems(config, 0, c.kind)), c.items) << c.items;
  EXPECT_EQ(Joined(PortChoiceItems(config, 1, TrunkItems::Trunks)), "SP3");
}

struct SingleStageItemsCase {
  int model;
  std::vector<int> ph1, ph2;
  const char* items;
};

TEST(SingleStageTrunkItemsTest, OfferServiceTrunksOfTheShownPorts) {
  // The first two rows tick the same trunks: SP3 on the second port counts for the OBi202 but not
  // for the OBi200. SP4, ticked on both ports of the OBi302, is listed once, and OBiTALK closes
  // the list even when no SP trunk is ticked.
  const std::vector<SingleStageItemsCase> cases = {
      {Model::OBi200, {Trunk::SP2, Trunk::BT1, Trunk::LINE}, {Trunk::SP3}, "SP2 OBiTALK"},
      {Model::OBi202, {Trunk::SP2, Trunk::BT1, Trunk::LINE}, {Trunk::SP3}, "SP2 SP3 OBiTALK"},
      {Model::OBi302, {Trunk::SP4}, {Trunk::SP1, Trunk::SP4}, "SP1 SP4 OBiTALK"},
      {Model::OBi100, {Trunk::VG3}, {}, "OBiTALK"},
  };
  for (const auto& c : cases) {
    Configuration config;
    config.DeviceModel = c.model;
    for (int t : c.ph1) config.portFlag(0, t) = 1;
    for (int t : c.ph2) config.portFlag(1, t) = 1;
    EXPECT_EQ(Joined(SingleStageTrunkItems(config)), c.items) << DeviceNames[c.model];
  }
}

}  // namespace
}  // namespace routelark
