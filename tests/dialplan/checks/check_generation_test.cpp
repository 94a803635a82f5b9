// SPDX-License-Identifier: Apache-2.0
// Faults in typed settings are reported against the setting, with the
// position inside the typed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "dialplan/checks/check.h"
#include "dialplan/checks/check_generation.h"
#include "dialplan/engine/dialing.h"
#include "generate/run.h"
#include "model/defaults.h"

namespace routelark::dialplan {
namespace {

// Checks that a fault in a generated dial plan is traced back to the setting that was typed, and
// that reference loops between maps are all found. Table rows edit a default configuration, which
// goes through RunGeneration and then CheckGeneration, and the resulting texts must equal the
// row's list. Two further tests cover a fault shared by the port and the auto attendant, and
// faults put into the generated text itself, where no setting can be blamed. The last test skips
// generation: it builds random plans and compares CheckDialPlan with a plain search that compiles
// each map that reads.
struct Case {
  const char* what;
  std::function<void(Configuration&)> set;
  std::vector<std::string> errors;
};

void UserRules(Configuration& c, int trunk, const char* rules) {
  c.trunkFlag(trunk, TrunkFlag::UserRulesEnable) = 1;
  c.trunkString(trunk, TrunkString::UserRules) = rules;
}

// Works on SP1 alone, so the rows that use it expect texts that begin with "SP1 Trusted Callers".
void TrustedCallers(Configuration& c, const char* callers) {
  c.trunkFlag(Trunk::SP1, TrunkFlag::TrustedCallersEnable) = 1;
  c.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = callers;
}

// The texts are compared as a whole list, so a row with two faults also fixes the order in which
// they are reported.
const Case kCases[] = {
    {"user rules",
     [](Configuration& c) { UserRules(c, Trunk::SP2, "011xx.|(1|2"); },
     {"SP2 User Rules: unbalanced parenthesis at 7"}},
    {"user rules that name an unknown map",
     [](Configuration& c) { UserRules(c, Trunk::SP1, "**5(Msp5)"); },
     {"SP1 User Rules: undefined map 'sp5' at 3"}},
    {"user rules that name their own map",
     [](Configuration& c) { UserRules(c, Trunk::SP1, "911|9(Msp1)"); },
     {"SP1 User Rules: reference loop through map 'sp1' at 5"}},
    {"user rules of an unused trunk are not in the plan",
     [](Configuration& c) { UserRules(c, Trunk::SP4, "(("); },
     {}},
    {"trusted callers",
     [](Configuration& c) {
       c.trunkFlag(Trunk::SP1, TrunkFlag::TrustedCallersEnable) = 1;
       c.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = "5551234567||555:123";
     },
     {"SP1 Trusted Callers: unknown element ':' at 15"}},
    {"fork destinations",
     [](Configuration& c) {
       c.trunkFlag(Trunk::SP2, TrunkFlag::ForkCallsToEnable) = 1;
       // The position is that of the terminal's name, not of its bracket: "sp1(5551234)" and the
       // bar fill 0 to 12, so sp9 starts at 13.
       c.trunkString(Trunk::SP2, TrunkString::ForkCallsTo) = "sp1(5551234)|sp9(1)";
     },
     {"SP2 Fork Calls To: unknown terminal 'sp9' at 13"}},
    {"a fork destination the generator refused is not checked",
     [](Configuration& c) {
       for (int f : {TrunkFlag::ForkCallsToEnable, TrunkFlag::ForkCallsToAAEnable}) {
         c.trunkFlag(Trunk::SP2, f) = 1;
       }
       c.trunkString(Trunk::SP2, TrunkString::ForkCallsTo) = "sp1(1)|sp1(2)|sp9(3)";
     },
     {}},
    {"single stage dialing From",
     [](Configuration& c) {
       // The second, third and fourth values are the trunk, the From list and the To list. The
       // assignment replaces the whole group, so nothing of the default remains in it.
       c.singleStage = {1, "SP1", "5551230001|555%", "2=123456789"};
     },
     {"Single Stage Dialing From: unknown element '%' at 14"}},
    {"single stage dialing To",
     [](Configuration& c) {
       // The count runs on across entries: "3=1|" fills 0 to 3 and "2=12" fills 4 to 7, which puts
       // the quote at 8.
       c.singleStage = {1, "SP1", "5551230001", "3=1|2=12'3"};
     },
     {"Single Stage Dialing To: unexpected ''' in replacement text at 8"}},
    {"single stage dialing without a To map: the To list defines it",
     [](Configuration& c) {
       // With no To text there is no character to point at, so the undefined map is reported at 0
       // of the To setting.
       c.singleStage = {1, "SP1", "5551230001", ""};
     },
     {"Single Stage Dialing To: undefined map 'p2p' at 0"}},
    {"OBiTALK From entries of nine characters",
     [](Configuration& c) {
       c.singleStage = {1, "OBiTALK", "12345678)|123", ""};
     },
     {"Single Stage Dialing From: unbalanced parenthesis at 8"}},
    // A list is checked as the generator joins it again with "|".
    {"trusted callers that group across the bar",
     [](Configuration& c) { TrustedCallers(c, "(408|650)5551234"); },
     {}},
    {"single stage From that groups across the bar",
     [](Configuration& c) {
       // Cut at the bar, the text would give "(408" and "650)5551234", each unbalanced. The row
       // expects no error, so the two pieces must be read together.
       c.singleStage = {1, "SP1", "(408|650)5551234", "2=123456789"};
     },
     {}},
    {"a fault after a joined group is found at the byte typed",
     [](Configuration& c) { TrustedCallers(c, "(408|650)5551234||555'1"); },
     {"SP1 Trusted Callers: unterminated quote at 21"}},
    // Positions count in the setting as typed, and every fault is reported.
    {"a fault inside a To entry's number",
     [](Configuration& c) {
       // The key and the equals sign count as well: "2=12" fills 0 to 3, so the fault is at 4 and
       // not at 2, its place within the number.
       c.singleStage = {1, "SP1", "5551230001", "2=12>3"};
     },
     {"Single Stage Dialing To: unexpected '>' in replacement text at 4"}},
    {"faults in two To entries",
     [](Configuration& c) {
       // The first fault must not end the check: the quote at 3 and the "<" at 8 are both due,
       // while the third entry is sound and adds nothing.
       c.singleStage = {1, "SP1", "5551230001", "2=1'|7=2<|3=3"};
     },
     {"Single Stage Dialing To: unexpected ''' in replacement text at 3",
      "Single Stage Dialing To: unexpected '<' in replacement text at 8"}},
    {"every fork destination that does not read",
     [](Configuration& c) {
       c.trunkFlag(Trunk::SP1, TrunkFlag::ForkCallsToEnable) = 1;
       c.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = "xyz|sp9(123)";
     },
     {"SP1 Fork Calls To: unknown terminal 'xyz' at 0",
      "SP1 Fork Calls To: unknown terminal 'sp9' at 4"}},
    {"every user rule that does not read, where the parentheses allow",
     [](Configuration& c) { UserRules(c, Trunk::SP1, "s|1xx|(2|3"); },
     {"SP1 User Rules: unknown element 's' at 0", "SP1 User Rules: unbalanced parenthesis at 6"}},
    {"a redirect number",
     [](Configuration& c) {
       c.portFlag(0, PortFlag::NineOneOneEnable) = 1;
       // The trunk is a valid one, which leaves the redirect number as the only fault.
       c.portString(0, PortString::NineOneOneTrunk) = "SP1";
       c.portFlag(0, PortFlag::NineOneOneRedirectEnable) = 1;
       c.portString(0, PortString::NineOneOneRedirectTo) = "55'5";
     },
     {"PH1 911 Redirect To: unexpected ''' in replacement text at 2"}},
    {"an area code",
     [](Configuration& c) {
       c.trunkFlag(Trunk::SP2, TrunkFlag::SevenDigitDialingEnable) = 1;
       c.trunkFlag(Trunk::SP2, TrunkFlag::SevenDigitAddAreaCodeEnable) = 1;
       c.trunkString(Trunk::SP2, TrunkString::SevenDigitAddAreaCode) = "4>8";
     },
     {"SP2 7-Digit Dialing Add Area Code: unexpected '>' in replacement text at 1"}},
    {"a primary line whose trunk is not in use",
     [](Configuration& c) { c.portString(0, PortString::PrimaryLine) = "SP3"; },
     {"PH1 Primary Line: undefined map 'pli' at 0"}},
    {"a primary line that single stage dialing passes calls to",
     [](Configuration& c) {
       // The primary line alone gives one error, as in the row above. With single stage dialing
       // on, the same setting is also blamed for 'sp3', after the 'pli' error.
       c.portString(0, PortString::PrimaryLine) = "SP3";
       c.singleStage = {1, "SP1", "5551230001", "2=1"};
     },
     {"PH1 Primary Line: undefined map 'pli' at 0", "PH1 Primary Line: undefined map 'sp3' at 0"}},
    // Choices that a hand-edited file can spoil are named too.
    {"a 911 trunk that is no terminal",
     [](Configuration& c) {
       // The setting holds "SP9" but the error names 'sp9': terminals appear in the plan's text in
       // lower case.
       c.portFlag(0, PortFlag::NineOneOneEnable) = 1;
       c.portString(0, PortString::NineOneOneTrunk) = "SP9";
     },
     {"PH1 911 Trunk: unknown terminal 'sp9' at 0"}},
    {"a single stage dialing trunk that is no terminal",
     [](Configuration& c) {
       // One bad trunk leads to two errors. The To list "2=1" reads well, yet it is named for the
       // undefined 'p2p', and the trunk is named after it.
       c.singleStage = {1, "SP9", "5551230001", "2=1"};
     },
     {"Single Stage Dialing To: undefined map 'p2p' at 0",
      "Single Stage Dialing Trunk: unknown terminal 'sp9' at 0"}},
    {"a second dial tone that ends early, after every access code alike",
     [](Configuration& c) {
       c.portFlag(0, PortFlag::SecondDialToneEnable) = 1;
       c.portString(0, PortString::SecondDialTone) = "d}i";
     },
     {"PH1 Second Dial Tone: unexpected '}' in a dial tone at 1"}},
};

TEST(CheckGenerationTest, BlamesTheTypedSetting) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, so that one row's settings cannot reach the next.
    Configuration config = DefaultConfiguration(Model::OBi100);
    c.set(config);
    std::vector<std::string> texts;
    for (const PlanError& e : CheckGeneration(config, RunGeneration(config)))
      texts.push_back(e.Text());
    EXPECT_EQ(texts, c.errors);
  }
}

TEST(CheckGenerationTest, AnEmptyPrimaryLineIsNamedOnceForThePortAndTheAutoAttendant) {
  Configuration config = DefaultConfiguration(Model::OBi200);
  config.portString(0, PortString::PrimaryLine) = "";
  std::vector<std::string> texts;
  for (const PlanError& e : CheckGeneration(config, RunGeneration(config)))
    texts.push_back(e.Text());
  EXPECT_EQ(texts, std::vector<std::string>{"PH1 Primary Line: undefined map 'pli' at 0"});
}

// Outside every stretch that a setting decides, the fault is the generated text's own.
TEST(CheckGenerationTest, GeneratedObjectsAreNamedWhenNoSettingIsToBlame) {
  Configuration config = DefaultConfiguration(Model::OBi200);
  UserRules(config, Trunk::SP1, "1xx");
  // The faults are added after generation, while the configuration stays as it was, so no setting
  // accounts for them.
  GenerationWorkspace ws = RunGeneration(config);
  ws.TrunkPlans[Trunk::SP1].DigitMap += "x";
  ws.PortPlans[0].OutboundCallRoute += "{";
  // Taken after the append, so size() - 1 is the index of the added character. It is computed
  // because the length of the generated text depends on the defaults.
  const std::size_t mapEnd = ws.TrunkPlans[Trunk::SP1].DigitMap.size() - 1;
  const std::size_t routeEnd = ws.PortPlans[0].OutboundCallRoute.size() - 1;
  std::vector<std::string> texts;
  for (const PlanError& e : CheckGeneration(config, ws)) texts.push_back(e.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "SP1 Digit Map: text after the closing ) at " + std::to_string(mapEnd),
                       "PH1 Outbound Call Route: expected , between rules at " +
                           std::to_string(routeEnd)}));
}

// Only the maps that can meet a reference loop are compiled to find it:
// over a seeded series of plans whose maps name each other, some with
// faults, the loops named are those that compiling every map that reads
// names, in the same order.
TEST(CheckDialPlanTest, LoopsAreThoseThatCompilingEveryMapFinds) {
  // Five labels for a few rules each make it likely that maps name each other or themselves.
  constexpr const char* kLabels[] = {"sp1", "sp2", "li", "tsc", "toc"};
  // "%" stands for a label drawn later. Some rules are broken on purpose, such as the open quote
  // in '5 and the missing parenthesis in (1(M%), and some name labels that are not in kLabels.
  constexpr const char* kRules[] = {"1x",        "(M%)",     "2(M%)x",  "(Mpp)", "<9:>(M%)",
                                    "(3|(M%)4)", "(Mpli)",   "'5",      "(Mzz)", "x.(M%)",
                                    "[2-9]",     "<(M%):1>", "(M%)|5?", "(1(M%)"};
  std::mt19937 random(11);
  // The standard fixes the output of mt19937, and a plain remainder keeps the series the same with
  // every standard library.
  auto below = [&random](std::size_t n) { return std::size_t(random() % n); };
  std::size_t loops = 0;
  for (int n = 0; n < 400; ++n) {
    DialPlan plan;
    for (const char* label : kLabels) {
      // About one label in four is left out, so references to it find no map in the plan.
      if (below(4) == 0) continue;
      std::string text = "(";
      // Gives one to three rules. The test lowers r before the body runs, so inside it r is the
      // number of rules still to come, and the last rule gets no bar.
      for (std::size_t r = 1 + below(3); r-- > 0;) {
        std::string rule = kRules[below(std::size(kRules))];
        if (std::size_t at = rule.find('%'); at != std::string::npos) {
          rule.replace(at, 1, kLabels[below(std::size(kLabels))]);
        }
        text += rule + (r > 0 ? "|" : "");
      }
      plan.digitMaps[label] = text + ")";
    }
    const LabelSet labels = DefinedLabels(plan, nullptr);
    std::vector<PlanError> compiled;
    for (const auto& [label, text] : plan.digitMaps) {
      // A map that does not read by itself is passed over before compiling, since only loops
      // through readable maps are compared.
      if (ParseDigitMap(text, &labels).error) continue;
      const CompiledMap map = CompileDigitMap(text, ResolverFor(plan, nullptr));
      if (!map.error || !map.error->loop) continue;
      // The error may lie in a map reached by reference, and then carries that map's label. An
      // empty label means the map being compiled.
      PlanError found{MapObjectName(map.error->label.empty() ? label : map.error->label),
                      map.error->error};
      // Several maps can lead into the same loop and give equal errors. Only the first is kept, at
      // the place where it was first met.
      if (std::find(compiled.begin(), compiled.end(), found) == compiled.end()) {
        compiled.push_back(found);
      }
    }
    std::vector<PlanError> checked;
    for (const PlanError& error : CheckDialPlan(plan)) {
      // The loops are picked out by the wording of the reason, so a change to that wording must be
      // made here too.
      if (error.error.reason.starts_with("reference loop")) checked.push_back(error);
    }
    EXPECT_EQ(checked, compiled) << n;
    loops += compiled.size();
  }
  EXPECT_GT(loops, 100u);  // the series meets loops often enough to tell
}

}  // namespace
}  // namespace routelark::dialplan
