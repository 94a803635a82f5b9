// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <tuple>

#include "dialplan/engine/dialing.h"
#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {
namespace {

// How dialing ended, as the findings read it.
auto Ending(const DialOutcome& o) {
  return std::tuple(static_cast<int>(o.end), static_cast<int>(o.cause), o.keysUsed, o.timerSeconds,
                    o.rule, o.number, o.unusedKeys, o.through.size());
}

// Keys dialed together under one reading end as each dialed alone under
// it, whichever of equal ways the reading keeps.
TEST(DialEachReadingTest, EndsAsDialKeysUnderTheReading) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "(<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx)";
  plan.digitMaps["tie"] = "(<1:a>x|x<2:b>)";
  const CompiledMap map = CompileDigitMap("(**1(Msp1)|**1(Mtie)|911|9|(Mtie)|41S4|41xx|<#:>xx.)",
                                          ResolverFor(plan, nullptr));
  ASSERT_FALSE(map.error);
  const std::vector<std::string> keys = {"**14085551234", "**1", "**11", "911", "9",
                                         "9115",          "",    "1",    "12",  "41",
                                         "41#",           "#12", "**14"};
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "later of equal" : "first of equal");
    const Reading reading{.laterOfEqual = later};
    const std::vector<Dialing> each = DialEach(map, keys, reading);
    ASSERT_EQ(each.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      SCOPED_TRACE(keys[i]);
      EXPECT_EQ(Ending(each[i].outcome), Ending(DialKeys(map, keys[i], reading).outcome));
    }
  }
}

}  // namespace
}  // namespace routelark::dialplan
