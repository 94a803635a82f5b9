// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "generate/inbound_route.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

using testing::Blank;

// Builds the inbound call route of SP1 for a table of configurations and compares the finished
// text and the warnings with what each row expects. A row starts from a blank configuration, sets
// its flags to one shared value and fills two bar-separated lists. The trusted callers builder and
// then the fork builder run on the same workspace, so the trusted callers rule stands first in the
// route and its warning first in the list.
struct RouteCase {
  std::string_view name;
  int model;
  std::vector<int> flags;  // of SP1, set to `value`
  std::string_view trustedCallers;
  // Empty fields between bars are skipped, so "|a||b|c|" offers a, b and c in that order. Spaces
  // within a field are kept.
  std::string_view forkCallsTo;
  std::string_view route;
  WarningList warnings;
  // Has a default, so a row names it just when its flags should hold something other than 1.
  Flag value = 1;
};

constexpr std::string_view kNoForksWarning =
    "Fork Calls To requested (SP1) but no destinations specified: Fork Calls To ignored";
constexpr std::string_view kNoTrustedWarning =
    "Trusted Callers requested (SP1) but no Trusted Callers specified: Trusted Callers ignored";

// PH1 comes out as "ph" on the one-port rows and as "ph1" on the two-port rows. The fixed targets
// take their places before the list does: AA, PH1 and PH2 leave one of four places, so a goes in
// while b and c get a warning each.
const RouteCase kRouteCases[] = {
    {"nothing set", Model::OBi110, {}, "", "", "{}", {}},
    {"PH1 on a one-port model",
     Model::OBi110,
     {TrunkFlag::ForkCallsToPH1Enable},
     "",
     "",
     "{ph}",
     {}},
    {"AA, PH1 and PH2 on a two-port model",
     Model::OBi202,
     {TrunkFlag::ForkCallsToAAEnable, TrunkFlag::ForkCallsToPH1Enable,
      TrunkFlag::ForkCallsToPH2Enable},
     "",
     "",
     "{aa,ph1,ph2}",
     {}},
    {"PH2 forking needs only its flag",
     Model::OBi100,
     {TrunkFlag::ForkCallsToPH2Enable},
     "",
     "",
     "{ph2}",
     {}},
    {"trusted callers come first",
     Model::OBi100,
     {TrunkFlag::TrustedCallersEnable, TrunkFlag::ForkCallsToPH1Enable},
     "5551234567||5559876543|",
     "",
     "{(5551234567|5559876543):aa},{ph}",
     {}},
    {"at most four targets",
     Model::OBi202,
     {TrunkFlag::ForkCallsToAAEnable, TrunkFlag::ForkCallsToPH1Enable,
      TrunkFlag::ForkCallsToEnable},
     "",
     "sp2(5551234)|sp3(5555678)|bt1(5550000)",
     "{aa,ph1,sp2(5551234),sp3(5555678)}",
     {"InboundCallRoute forks (SP1) exceeds four: bt1(5550000) ignored"}},
    {"with three fixed targets the list gets one place",
     Model::OBi302,
     {TrunkFlag::ForkCallsToAAEnable, TrunkFlag::ForkCallsToPH1Enable,
      TrunkFlag::ForkCallsToPH2Enable, TrunkFlag::ForkCallsToEnable},
     "",
     "|a||b|c|",
     "{aa,ph1,ph2,a}",
     {"InboundCallRoute forks (SP1) exceeds four: b ignored",
      "InboundCallRoute forks (SP1) exceeds four: c ignored"}},
    {"both lists empty",
     Model::OBi110,
     {TrunkFlag::TrustedCallersEnable, TrunkFlag::ForkCallsToEnable},
     "",
     "",
     "{}",
     {std::string(kNoTrustedWarning), std::string(kNoForksWarning)}},
    {"lists of bars only: trusted callers warn, forks do not",
     Model::OBi110,
     {TrunkFlag::TrustedCallersEnable, TrunkFlag::ForkCallsToEnable},
     "||",
     "|||",
     "{}",
     {std::string(kNoTrustedWarning)}},
    {"destinations keep their spaces",
     Model::OBi110,
     {TrunkFlag::ForkCallsToEnable},
     "",
     " sp2(1) ",
     "{ sp2(1) }",
     {}},
    {"flags other than 1 are off",
     Model::OBi202,
     {TrunkFlag::TrustedCallersEnable, TrunkFlag::ForkCallsToEnable, TrunkFlag::ForkCallsToAAEnable,
      TrunkFlag::ForkCallsToPH1Enable, TrunkFlag::ForkCallsToPH2Enable},
     "5551234567",
     "sp2(1)",
     "{}",
     {},
     2},
};

TEST(InboundRoute, Cases) {
  for (const auto& c : kRouteCases) {
    Configuration config = Blank(c.model);
    for (int flag : c.flags) config.trunkFlag(Trunk::SP1, flag) = c.value;
    config.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = std::string(c.trustedCallers);
    config.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = std::string(c.forkCallsTo);
    GenerationWorkspace ws;
    AddTrustedCallersRoute(config, ws, Trunk::SP1);
    AddForkGroup(config, ws, Trunk::SP1);
    EXPECT_EQ(ws.TrunkPlans[Trunk::SP1].InboundCallRoute, c.route) << c.name;
    // Compares the whole list, so a missing, extra or reordered warning fails the row.
    EXPECT_EQ(ws.Warnings, c.warnings) << c.name;
  }
}

}  // namespace
}  // namespace routelark
