// SPDX-License-Identifier: Apache-2.0
// The heavy configurations the benchmarks measure: an OBi202 with every
// option and redirect on and long lists, and the same with fifty user rules
// of the kinds people write on each of its four service trunks.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "model/configuration.h"
#include "model/defaults.h"

namespace routelark::bench {

// "prefix1|prefix2|...|prefixN".
inline std::string BarList(std::string_view prefix, int count) {
  std::string list;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) list += "|";
    list += prefix;
    list += std::to_string(i);
  }
  return list;
}

// OBi202 with every option and redirect on, long bar lists and single
// stage dialing over the given trunk.
inline Configuration HeavyObi202(std::string_view singleStageTrunk) {
  Configuration c = DefaultConfiguration(Model::OBi202);
  for (int port = 0; port < kPortCount; ++port) {
    c.ports[port].flags.fill(1);
    for (int key = PortString::NineOneOneTrunk; key < kPortStringCount; ++key) {
      c.portString(port, key) = "SP2";
    }
    c.portString(port, PortString::PrimaryLine) = "SP1";
    c.portString(port, PortString::NineOneOneRedirectTo) = "5550100";
    c.portString(port, PortString::FourOneOneRedirectTo) = "5550111";
  }
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    c.trunks[trunk].flags.fill(1);
    c.trunkString(trunk, TrunkString::UserRules) = BarList("<99>xx.", 20);
    c.trunkString(trunk, TrunkString::SevenDigitAddAreaCode) = "415";
    c.trunkString(trunk, TrunkString::TrustedCallers) = BarList("55512300", 50);
    c.trunkString(trunk, TrunkString::ForkCallsTo) = BarList("sp2(55598700", 20);
  }
  c.singleStage = {1, std::string(singleStageTrunk), BarList("1234567", 50),
                   BarList("", 60) + "|" + BarList("5=12345678", 9)};
  return c;
}

// Fifty user rules of the kinds people write, different on every trunk:
// barred prefixes, toll-free and mobile numbers, a prefix replaced, star
// codes and numbers dialed at once.
inline std::string FiftyUserRules(int trunk) {
  std::string rules;
  for (int i = 0; i < 50; ++i) {
    const std::string n = std::to_string(10 + i) + std::to_string(trunk);
    static constexpr const char* kForms[] = {"!19%sxxxxxx", "08%sxxxxx", "<0:61>%sxxxxxx", "*%s",
                                             "9%sS0"};
    char rule[40];
    std::snprintf(rule, sizeof rule, kForms[i % 5], n.c_str());
    rules += (rules.empty() ? "" : "|") + std::string(rule);
  }
  return rules;
}

// The heavy OBi202 over SP1 with 200 user rules on its four service trunks.
// Its fork lists read, so that the window and --lint weigh its rules (a plan
// with a setting that does not read is not weighed).
inline Configuration HeavyObi202WithUserRules() {
  Configuration config = HeavyObi202("SP1");
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    config.trunkString(trunk, TrunkString::ForkCallsTo) = "sp2(5559870)";
  }
  for (int trunk = Trunk::SP1; trunk <= Trunk::SP4; ++trunk) {
    config.trunkString(trunk, TrunkString::UserRules) = FiftyUserRules(trunk);
  }
  return config;
}

}  // namespace routelark::bench
