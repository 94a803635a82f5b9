// SPDX-License-Identifier: Apache-2.0
// Every setting value that the generator writes is recorded where it lands,
// with the stretch around it that reads on its own.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "generate/run.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

// Setting, its bytes, the text's bytes at the span, the piece (empty when
// it does not read on its own).
using Row = std::tuple<std::string, std::string, std::string, std::string>;

// Follows typed setting values to the places where they land in the generated text. RunGeneration
// records spans in the workspace, each with one range in the setting's value and another in a
// workspace text, and Rows cuts out both so that the tests can compare readable strings instead of
// offsets. The configuration passed in must be the one the workspace was generated from, since the
// offsets refer to its values. While cutting, it also checks that every landed range lies inside
// its piece and every piece inside its text.
std::vector<Row> Rows(const Configuration& c, const GenerationWorkspace& ws) {
  std::vector<Row> rows;
  for (const TypedSpan& span : ws.Spans) {
    const std::string_view text = WorkspaceText(ws, span.text);
    EXPECT_LE(span.pieceFrom, span.textFrom);
    EXPECT_LE(span.textFrom + span.textLength, span.pieceFrom + span.pieceLength);
    EXPECT_LE(span.pieceFrom + span.pieceLength, text.size());
    const std::string piece(span.grammar == PieceGrammar::None
                                ? std::string_view()
                                : text.substr(span.pieceFrom, span.pieceLength));
    rows.emplace_back(SettingName(span.setting),
                      SettingValue(c, span.setting).substr(span.typedFrom, span.typedLength),
                      std::string(text.substr(span.textFrom, span.textLength)), piece);
  }
  return rows;
}

bool Has(const std::vector<Row>& rows, const Row& row) {
  // All four fields have to match, so a value that lands in the right place with the wrong
  // surrounding piece is not found.
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

TEST(TypedSpans, EveryTypedTextIsFoundWhereItLands) {
  Configuration c = testing::Blank(Model::OBi100);
  c.portFlag(0, PortFlag::SP1Enable) = 1;
  c.portFlag(0, PortFlag::SP2Enable) = 1;
  c.portString(0, PortString::PrimaryLine) = "SP1";
  c.portFlag(0, PortFlag::NineOneOneEnable) = 1;
  c.portFlag(0, PortFlag::NineOneOneRedirectEnable) = 1;
  c.portString(0, PortString::NineOneOneTrunk) = "SP1";
  c.portString(0, PortString::NineOneOneRedirectTo) = "5550911";
  c.portFlag(0, PortFlag::SevenDigitRedirectEnable) = 1;
  c.portString(0, PortString::SevenDigitRedirectTrunk) = "SP2";
  for (int f : {TrunkFlag::UserRulesEnable, TrunkFlag::TrustedCallersEnable,
                TrunkFlag::ForkCallsToEnable, TrunkFlag::SevenDigitDialingEnable}) {
    c.trunkFlag(Trunk::SP1, f) = 1;
  }
  // These three options and the code 408 make the piece <1408>. The landed range covers only 408,
  // because the 1 comes from an option and was not typed.
  c.trunkFlag(Trunk::SP2, TrunkFlag::SevenDigitDialingEnable) = 1;
  c.trunkFlag(Trunk::SP2, TrunkFlag::SevenDigitAddAreaCodeEnable) = 1;
  c.trunkFlag(Trunk::SP2, TrunkFlag::SevenDigitAddOneEnable) = 1;
  c.trunkString(Trunk::SP2, TrunkString::SevenDigitAddAreaCode) = "408";
  c.trunkString(Trunk::SP1, TrunkString::UserRules) = "1xx|2xx";
  // The list is split at its bars and the empty entry is dropped. Two ranges land, (408 and
  // 650)5551234, and they share the piece (408|650)5551234 because neither half reads on its own
  // with an open bracket.
  c.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = "(408||650)5551234";
  c.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = "sp2(1)|ph";
  // Entry 1=9 is refused for its slot. In 3=456=7 only the slot and 456 land, with 456 taken from
  // offset 12 of the To text, and the tail is dropped.
  c.singleStage = {1, "SP1", "5551|5552", "2=123|1=9|3=456=7"};
  const GenerationWorkspace ws = RunGeneration(c);
  const std::vector<Row> rows = Rows(c, ws);

  // A value can land in a form other than the typed one: SP1 appears as (Mpli), (Msp1) or sp1, and
  // the whole To list as the map name (Mp2p). The last field is empty where the range has no piece
  // that reads on its own.
  const Row expected[] = {
      {"SP1 User Rules", "1xx|2xx", "1xx|2xx", "1xx|2xx"},
      {"SP2 7-Digit Dialing Add Area Code", "408", "408", "<1408>"},
      {"SP1 Trusted Callers", "(408", "(408", "(408|650)5551234"},
      {"SP1 Trusted Callers", "650)5551234", "650)5551234", "(408|650)5551234"},
      {"SP1 Fork Calls To", "sp2(1)", "sp2(1)", "sp2(1)"},
      {"SP1 Fork Calls To", "ph", "ph", "ph"},
      {"Single Stage Dialing From", "5552", "5552", "5551|5552"},
      {"Single Stage Dialing To", "3", "3", "<3*:>(@@.)<:@456>"},
      {"Single Stage Dialing To", "456", "456", "<3*:>(@@.)<:@456>"},
      {"Single Stage Dialing To", "2=123|1=9|3=456=7", "(Mp2p)", ""},
      {"PH1 Primary Line", "SP1", "(Mpli)", ""},
      {"PH1 Primary Line", "SP1", "(Msp1)", ""},
      {"PH1 Primary Line", "SP1", "sp1", ""},
      {"PH1 911 Redirect To", "5550911", "5550911", ""},
      {"PH1 911 Trunk", "SP1", "sp1", ""},
      {"Single Stage Dialing Trunk", "SP1", "sp1", ""},
  };
  // Only the listed rows are required, as the run records others besides.
  for (const Row& row : expected) {
    EXPECT_TRUE(Has(rows, row)) << std::get<0>(row) << " " << std::get<2>(row);
  }
  // The area code goes into SP2's map and into PH1's 7-digit redirect, in both routes.
  EXPECT_EQ(std::count(rows.begin(), rows.end(),
                       Row{"SP2 7-Digit Dialing Add Area Code", "408", "408", ""}),
            2);
  // An entry the generator refuses lands nowhere.
  for (const Row& row : rows) EXPECT_NE(std::get<2>(row), "9") << std::get<0>(row);
}

TEST(TypedSpans, RefusedForkDestinationsAndEmptyListsLandNowhere) {
  Configuration c = testing::Blank(Model::OBi100);
  c.portFlag(0, PortFlag::SP1Enable) = 1;
  // Forking to the attendant and to PH1 comes from flags with no typed text, so those destinations
  // must not produce rows.
  for (int f : {TrunkFlag::TrustedCallersEnable, TrunkFlag::ForkCallsToEnable,
                TrunkFlag::ForkCallsToAAEnable, TrunkFlag::ForkCallsToPH1Enable}) {
    c.trunkFlag(Trunk::SP1, f) = 1;
  }
  // Only empty entries, so the option is on but there is nothing to record.
  c.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = "||";
  c.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = "sp1(1)|sp1(2)|sp9(3)";
  const GenerationWorkspace ws = RunGeneration(c);
  std::vector<std::string> landed;
  for (const Row& row : Rows(c, ws)) {
    // Primary line rows come from the port's rules and not from the two lists under test, so they
    // are left out.
    if (std::get<0>(row) != "PH1 Primary Line") landed.push_back(std::get<2>(row));
  }
  // The two accepted destinations land in typed order, even though both name the trunk itself,
  // while sp9(3) is refused and leaves no row.
  EXPECT_EQ(landed, (std::vector<std::string>{"sp1(1)", "sp1(2)"}));
}

}  // namespace
}  // namespace routelark
