// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "model/defaults.h"
#include "model/dialing_rules.h"

namespace routelark {
namespace {

// Flags as "11 10 +1 7 AC +1" digits, with the area code beside them.
struct DialingCase {
  const char* name;
  // Six digits, one for each flag in the order of the keys array in the test; a digit other than 0
  // or 1 is stored as that number.
  const char* before;
  const char* areaCode;
  const char* after;
};

// GoogleTest prints a failing case through this, by its name rather than as raw bytes.
void PrintTo(const DialingCase& c, std::ostream* os) { *os << c.name; }

class DialingRules : public testing::TestWithParam<DialingCase> {};

TEST_P(DialingRules, OnlyEverTickFlags) {
  using namespace TrunkFlag;
  // The digits of before and after follow this order, so moving a key here changes the meaning of
  // every case.
  const int keys[] = {ElevenDigitDialingEnable,    TenDigitDialingEnable,
                      TenDigitAddOneEnable,        SevenDigitDialingEnable,
                      SevenDigitAddAreaCodeEnable, SevenDigitAddOneEnable};
  Configuration config = DefaultConfiguration(Model::OBi100);
  for (int i = 0; i < 6; ++i) config.trunkFlag(Trunk::SP2, keys[i]) = GetParam().before[i] - '0';
  config.trunkString(Trunk::SP2, TrunkString::SevenDigitAddAreaCode) = GetParam().areaCode;
  ApplyDialingRuleFlags(config, Trunk::SP2);
  std::string after;
  for (int key : keys) after += char('0' + config.trunkFlag(Trunk::SP2, key));
  EXPECT_EQ(after, GetParam().after);
}

// In BothRulesChain, 001110 with 512 first becomes 011110, as the area code makes seven digits
// into ten, and then 111110, as ten digits with a 1 added make eleven. The seven-digit rule
// therefore has to take effect before the ten-digit one. With 000111 the area code and the 1 lead
// to eleven digits at once, so ten-digit dialing stays unticked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialingRules,
    testing::Values(DialingCase{"AreaCodeImpliesTenDigit", "000110", "512", "010110"},
                    DialingCase{"AreaCodeWithOneImpliesElevenDigitOnly", "000111", "512", "100111"},
                    DialingCase{"NoAreaCodeImpliesNothing", "000111", "", "000111"},
                    DialingCase{"AreaCodeUntickedImpliesNothing", "000101", "512", "000101"},
                    DialingCase{"TenDigitWithOneImpliesElevenDigit", "011000", "", "111000"},
                    DialingCase{"AddOneWithoutTenDigitImpliesNothing", "001000", "", "001000"},
                    DialingCase{"BothRulesChain", "001110", "512", "111110"},
                    DialingCase{"NothingIsEverUnticked", "111111", "512", "111111"},
                    DialingCase{"FlagsOtherThanOneDoNotCount", "002110", "512", "012110"}),
    [](const auto& info) { return info.param.name; });

TEST(DialingRules, PortRuleTouchesOnlyTheTrunksTickedOnThatPort) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  for (int t : {int(Trunk::SP1), int(Trunk::VG6)}) {
    config.trunkFlag(t, TrunkFlag::ElevenDigitDialingEnable) = 0;  // TenDigit + AddOne stay on
  }
  // VG6 is ticked on the other port only, so it would gain the flag if the rule looked at any port
  // but the one it is given.
  config.portFlag(0, Trunk::VG6) = 0;
  config.portFlag(1, Trunk::VG6) = 1;
  ApplyDialingRulesForPort(config, 0);
  EXPECT_EQ(config.trunkFlag(Trunk::SP1, TrunkFlag::ElevenDigitDialingEnable), 1);
  EXPECT_EQ(config.trunkFlag(Trunk::VG6, TrunkFlag::ElevenDigitDialingEnable), 0);
}

TEST(DialingRules, AreaCodeCheck) {
  // A valid code has exactly three digits and does not begin with 0 or 1.
  const struct {
    const char* code;
    bool valid;
  } cases[] = {
      {"512", true}, {"299", true},   {"012", false}, {"112", false},
      {"51", false}, {"5123", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidAreaCode(c.code), c.valid) << c.code;
}

// --- The phone-number check ---------------------------------------------------

struct NumberCase {
  const char* number;
  bool valid;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.number << '"'; }

class PhoneNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PhoneNumberTest, TellsValidNumbers) {
  EXPECT_EQ(IsValidPhoneNumber(GetParam().number), GetParam().valid) << GetParam().number;
}

// Valid numbers have 7, 10 or 11 digits, and eleven must begin with 1. Neither the area code nor
// the seven-digit part may begin with 0 or 1: 2121551234 splits into 212 and 1551234 and fails,
// while a 0 at the very end, as in 12125551230, is accepted.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PhoneNumberTest,
    ::testing::Values(NumberCase{"5551234", true}, NumberCase{"0551234", false},
                      NumberCase{"1551234", false}, NumberCase{"2125551234", true},
                      NumberCase{"0125551234", false}, NumberCase{"2121551234", false},
                      NumberCase{"2120551234", false}, NumberCase{"12125551234", true},
                      NumberCase{"22125551234", false}, NumberCase{"11125551234", false},
                      NumberCase{"12120551234", false}, NumberCase{"12125551230", true},
                      NumberCase{"", false}, NumberCase{"55512345", false},
                      NumberCase{"555123456", false}, NumberCase{"121255512345", false}),
    [](const auto& info) {
      // The number keeps each case name unique, as GoogleTest requires; the empty number gets a
      // word instead.
      return std::string(info.param.valid ? "Valid" : "Invalid") + "_" +
             (*info.param.number ? info.param.number : "Empty");
    });

}  // namespace
}  // namespace routelark
