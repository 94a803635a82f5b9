// SPDX-License-Identifier: Apache-2.0
// Random configurations, as the form could make them (from a fixed random start): every
// generated text reads cleanly, and on every port a number that a ticked
// trunk's map accepts, dialed after that trunk's access code, goes out
// through that trunk.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "dialplan/checks/check_generation.h"
#include "dialplan/plans/from_generation.h"
#include "dialplan/questions/tester.h"
#include "generate/run.h"
#include "model/defaults.h"
#include "model/dialing_rules.h"
#include "model/route_tokens.h"
#include "tests/dialplan/questions/sample_numbers.h"

namespace routelark::dialplan {
namespace {

// Draws random device configurations and puts each through generation, the check and the dialer,
// asking whether the three agree. One Dice per test is the only source of chance:
// RandomConfiguration takes settings from it, Spoil damages typed texts with it, and SampleNumber
// walks rules with its engine. Ticked and AccessCode say which trunks a port offers and how to
// reach them, apart from the generator's own output. Each added, removed or reordered draw changes
// what follows in that test, so the minimum counts that close two of the tests depend on the order
// of draws.
struct Dice {
  std::mt19937 random{20240611};

  bool Coin() { return Pick(2) == 0; }
  // Gives 0 to n - 1. n must be at least 1, since n - 1 would wrap round for 0.
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  }
  template <typename T>
  const T& From(const std::vector<T>& items) {
    // The result refers into items, which must not be empty and must outlive the use.
    return items[Pick(items.size())];
  }

  std::string Digits(std::size_t n, char first = '0') {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
      // Only the first digit is held to the lower bound: Digits(3, '2') gives 200 to 999, while
      // Digits(3) may give 007.
      char low = i == 0 ? first : '0';
      text +=
          static_cast<char>(low + static_cast<int>(Pick(static_cast<std::size_t>('9' - low + 1))));
    }
    return text;
  }

  // A rule without replacements, which cannot match the empty number.
  std::string Rule() {
    // Each first piece takes exactly one key; the rest may hold pieces such as x? that take none.
    // This is why a rule cannot match the empty number.
    static const std::vector<std::string> firsts = {"1", "2", "5", "7", "9", "x", "[2-9]", "[1-5]"};
    static const std::vector<std::string> rest = {"0",     "3",  "4",     "8",   "x",   "x.",
                                                  "[0-4]", "x?", "(1|2)", "'7'", "[^0]"};
    std::string rule = From(firsts);
    // Pick runs once, before the loop, so a rule gets 0 to 6 further pieces.
    for (std::size_t n = Pick(7); n > 0; --n) rule += From(rest);
    if (Pick(4) == 0) rule += "S3";
    return rule;
  }

  std::string List(std::size_t most, const std::function<std::string()>& entry) {
    std::string list;
    // Gives 1 to most entries, so the list is never blank. Repeats are possible, as each entry is
    // drawn afresh.
    for (std::size_t n = 1 + Pick(most); n > 0; --n) list += (list.empty() ? "" : "|") + entry();
    return list;
  }
};

// The trunk tokens a combo box of the port offers.
std::vector<std::string> Ticked(const Configuration& c, int port, bool primaryOnly) {
  std::vector<std::string> tokens;
  for (int t = 0; t < kTrunkCount; ++t) {
    // With primaryOnly the voice gateways are left out, even when ticked.
    if (c.portFlag(port, t) != 1 || (primaryOnly && IsVoiceGateway(t))) continue;
    tokens.emplace_back(TrunkNames[t]);
  }
  return tokens;
}

Configuration RandomConfiguration(Dice& dice, bool typedTexts) {
  // The model comes first, because the port count and the trunks that may be ticked follow from
  // it.
  Configuration c = DefaultConfiguration(static_cast<int>(dice.Pick(kModelCount)));
  for (int p = 0; p < PortCountOf(c.DeviceModel); ++p) {
    for (int t = 0; t < kTrunkCount; ++t)
      c.portFlag(p, t) = ModelHasTrunk(c.DeviceModel, t) && dice.Coin();
    // A port left without a possible primary line gets SP1, as From below cannot draw from an
    // empty list.
    if (Ticked(c, p, true).empty()) c.portFlag(p, Trunk::SP1) = 1;
    // Trunk indexes double as flag indexes, so the remaining flags start at SecondDialToneEnable.
    for (int f = PortFlag::SecondDialToneEnable; f < kPortFlagCount; ++f)
      c.portFlag(p, f) = dice.Coin();
    std::vector<std::string> any = Ticked(c, p, false);
    // The blank entry stands for no trunk chosen.
    any.emplace_back();
    c.portString(p, PortString::PrimaryLine) = dice.From(Ticked(c, p, true));
    c.portString(p, PortString::SecondDialTone) =
        dice.From(std::vector<std::string>{"di", "di2", "od"});
    // The two loops after this one set some port strings again under narrower rules, so they must
    // stay behind it.
    for (int s = PortString::NineOneOneTrunk; s < kPortStringCount; ++s) {
      c.portString(p, s) = dice.From(any);
    }
    for (int s : {PortString::INUMRedirectTrunk, PortString::SIPURIRedirectTrunk}) {
      int t = TrunkIndexOf(c.portString(p, s));
      // These two redirects never keep a Bluetooth or LINE trunk; such a draw becomes blank.
      if (t == Trunk::BT1 || t == Trunk::BT2 || t == Trunk::LINE) c.portString(p, s) = "";
    }
    for (int s : {PortString::NineOneOneRedirectTo, PortString::FourOneOneRedirectTo}) {
      c.portString(p, s) = dice.Coin() ? dice.Digits(7) : "";
    }
  }
  for (int t = 0; t < kTrunkCount; ++t) {
    for (Flag& flag : c.trunks[t].flags) flag = dice.Coin();
    c.trunkString(t, TrunkString::SevenDigitAddAreaCode) = dice.Coin() ? dice.Digits(3, '2') : "";
    // Without typed texts the three strings below keep their defaults, and no dice are drawn for
    // them.
    if (!typedTexts) continue;
    c.trunkString(t, TrunkString::UserRules) = dice.List(3, [&] { return dice.Rule(); });
    c.trunkString(t, TrunkString::TrustedCallers) = dice.List(3, [&] { return dice.Digits(10); });
    static const std::vector<std::string> forks = {"sp1(5551234)", "ph", "aa", "li(411)", "sp2"};
    c.trunkString(t, TrunkString::ForkCallsTo) = dice.List(4, [&] { return dice.From(forks); });
  }
  // Runs once the flags and area codes of all trunks are final, since it works from the finished
  // configuration.
  for (int t = 0; t < kTrunkCount; ++t) ApplyDialingRuleFlags(c, t);
  // OBiTALK is there whatever is ticked, so the draw below has at least one entry.
  std::vector<std::string> ssdTrunks = {"OBiTALK"};
  for (int t = Trunk::SP1; t <= Trunk::SP4; ++t) {
    for (int p = 0; p < PortCountOf(c.DeviceModel); ++p) {
      if (c.portFlag(p, t) == 1) {
        ssdTrunks.emplace_back(TrunkNames[t]);
        // One port with the trunk ticked is enough; going on would list a trunk once per port and
        // make it likelier to be drawn.
        break;
      }
    }
  }
  c.singleStage = {dice.Coin(), dice.From(ssdTrunks), "", ""};
  if (typedTexts) {
    c.singleStage.From = dice.List(3, [&] { return dice.Digits(dice.Coin() ? 9 : 10); });
    // The first key is 2 to 99 and later ones 0 to 119, so a list may read
    // 57=123456789|104=987654321 and a key may repeat.
    c.singleStage.To =
        std::to_string(2 + dice.Pick(98)) + "=" + dice.Digits(9) + "|" +
        dice.List(2, [&] { return std::to_string(dice.Pick(120)) + "=" + dice.Digits(9); });
  }
  return c;
}

// What a port dials before a number to choose the trunk; "" when it has no code.
std::string AccessCode(const Configuration& c, int port, int trunk) {
  // Bluetooth codes depend on the port: with both BT1 and BT2 ticked they are **81 and **82, with
  // one alone it is **8. The default takes the last character of the trunk's name, so SP2 gives
  // **2.
  switch (trunk) {
    case Trunk::LINE:
      // The empty code makes the test below pass over this trunk.
      if (c.DeviceModel == Model::OBi100) return "";
      return c.DeviceModel == Model::OBi110 ? "**8" : "#";
    case Trunk::BT1:
      return c.portFlag(port, Trunk::BT2) != 0 ? "**81" : "**8";
    case Trunk::BT2:
      return c.portFlag(port, Trunk::BT1) != 0 ? "**82" : "**8";
    default:
      return "**" + std::string(1, TrunkNames[trunk].back());
  }
}

std::string Describe(const Configuration& c, const GenerationWorkspace& ws, int port) {
  return std::string(DeviceNames[c.DeviceModel]) + " " + std::string(PortNames[port]) + " map " +
         ws.PortPlans[port].DigitMap + " route " + ws.PortPlans[port].OutboundCallRoute;
}

TEST(PropertyTest, TrunkNumbersAfterTheAccessCodeReachTheTrunk) {
  Dice dice;
  int dialed = 0;
  for (int round = 0; round < 120; ++round) {
    Configuration c = RandomConfiguration(dice, true);
    GenerationWorkspace ws = RunGeneration(c);
    // A reported error fails the test but does not stop it, so the numbers of this round are still
    // dialed.
    for (const PlanError& e : CheckGeneration(c, ws))
      ADD_FAILURE() << "round " << round << ": " << e.Text();
    DialPlan plan = DialPlanFromGeneration(c, ws);
    for (int p = 0; p < PortCountOf(c.DeviceModel); ++p) {
      PreparedDialer port = PrepareDialer(plan, PortNames[p]);
      for (int t = 0; t < kTrunkCount; ++t) {
        std::string code = AccessCode(c, p, t);
        if (c.portFlag(p, t) != 1 || code.empty()) continue;
        std::string token = RouteToken(TrunkNames[t]);
        // Compiles the trunk's own map apart from the port's, so the numbers come from what the
        // trunk accepts and the port's map is what is being tested.
        CompiledMap map = CompileDigitMap(plan.digitMaps.at(token), ResolverFor(plan, nullptr));
        ASSERT_FALSE(map.error) << plan.digitMaps.at(token);
        // A map without rules must stop here, because Pick cannot draw from 0.
        for (int n = 0; n < 3 && !map.rules.empty(); ++n) {
          std::optional<std::string> number =
              SampleNumber(map.rules[dice.Pick(map.rules.size())], dice.random);
          // A walk without a number uses up one of the three tries, so the total is counted and
          // checked at the end.
          if (!number) continue;
          // For SP2 and the number 5551234 the port is given **25551234.
          OutboundTest test = TestOutbound(port, code + *number);
          ++dialed;
          // Must be an ASSERT, as the next check reads the first terminal. It also demands that
          // the call leaves by one way only.
          ASSERT_EQ(test.route.terminals.size(), 1u) << "round " << round << " " << code + *number
                                                     << " dialed " << test.dialed.number << "\n"
                                                     << Describe(c, ws, p) << "\n"
                                                     << token << " " << plan.digitMaps.at(token);
          EXPECT_EQ(test.route.terminals[0].target, token) << code + *number << "\n"
                                                           << Describe(c, ws, p);
        }
      }
    }
  }
  EXPECT_GT(dialed, 500);  // the walk found enough numbers to mean something
}

// Ticking boxes and choosing from combo boxes alone leaves one gap: single
// stage dialing on a trunk refers to the p2p map, which only the typed To
// list defines.
TEST(PropertyTest, FormControlsAloneReadCleanlyButForAMissingP2pMap) {
  Dice dice;
  for (int round = 0; round < 150; ++round) {
    Configuration c = RandomConfiguration(dice, false);
    bool p2pExpected = c.singleStage.Enable == 1 && c.singleStage.Trunk != "OBiTALK";
    for (const PlanError& e : CheckGeneration(c, RunGeneration(c))) {
      // Allows the error without demanding it: a p2p fault fails when single stage dialing is off
      // or uses OBiTALK, and any other fault fails in every case.
      EXPECT_TRUE(p2pExpected && e.error.reason == "undefined map 'p2p'")
          << "round " << round << ": " << e.Text();
    }
  }
}

// The typed texts of a random configuration, each with a few stray
// characters that digit maps and routes give a meaning to.
void Spoil(Dice& dice, Configuration& c) {
  static const std::string kStray = "()|<>'[]{}:,!.?sM";
  auto spoil = [&](std::string& text) {
    for (std::size_t n = dice.Pick(3); n > 0; --n) {
      // The + 1 allows a place after the last character and keeps Pick valid for an empty text.
      text.insert(dice.Pick(text.size() + 1), 1, kStray[dice.Pick(kStray.size())]);
    }
  };
  for (int t = 0; t < kTrunkCount; ++t) {
    for (int s : {TrunkString::UserRules, TrunkString::TrustedCallers, TrunkString::ForkCallsTo}) {
      spoil(c.trunkString(t, s));
    }
  }
  spoil(c.singleStage.From);
  spoil(c.singleStage.To);
}

// Whatever the user types, a fault in it is named by the setting at a byte
// inside its value, and a phone port that cannot dial names a fault that
// the check names too.
TEST(PropertyTest, FaultsInTypedTextsAreNamedInsideTheSettingAsTheCheckNamesThem) {
  Dice dice;
  int spoilt = 0;
  int unreadable = 0;
  for (int round = 0; round < 150; ++round) {
    Configuration c = RandomConfiguration(dice, true);
    // Must come before generation, so that the plan and its spans are made from the spoilt texts.
    Spoil(dice, c);
    const GenerationWorkspace ws = RunGeneration(c);
    std::vector<std::string> checked;
    for (const PlanError& e : CheckGeneration(c, ws)) {
      // Every error is kept, also those outside typed settings, for the comparison with the
      // dialers below.
      checked.push_back(e.Text());
      const TypedSpan* typed = nullptr;
      for (const TypedSpan& span : ws.Spans) {
        if (SettingName(span.setting) == e.object) typed = &span;
      }
      // Faults in objects that no typed span names have no setting value to measure against.
      if (!typed) continue;
      ++spoilt;
      // A position equal to the size is allowed, for a fault found only where the text ends, such
      // as a bracket left open.
      EXPECT_LE(e.error.position, SettingValue(c, typed->setting).size())
          << "round " << round << ": " << e.Text();
    }
    // The set drops repeats, so equal sizes mean that no fault was reported twice.
    EXPECT_EQ(std::set<std::string>(checked.begin(), checked.end()).size(), checked.size());
    const DialPlan plan = DialPlanFromGeneration(c, ws);
    for (const Dialer& dialer : plan.dialers) {
      const PreparedDialer prepared = PrepareDialer(plan, dialer.name);
      if (!prepared.error) continue;
      ++unreadable;
      // The whole text must match, so the dialer and the check have to agree on object, place and
      // reason.
      EXPECT_NE(std::find(checked.begin(), checked.end(), prepared.error->Text()), checked.end())
          << "round " << round << ": " << dialer.name << " " << prepared.error->Text();
    }
  }
  // Enough faults were named, and enough ports could not dial, to mean something.
  EXPECT_GT(spoilt, 200);
  EXPECT_GT(unreadable, 50);
}

}  // namespace
}  // namespace routelark::dialplan
