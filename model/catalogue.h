// SPDX-License-Identifier: Apache-2.0
// The setting catalogue: device models, phone ports, trunks and the keys of
// every setting. These lists are fixed; their texts are the field names of
// the configuration file and their orders are the orders of every loop.
#pragma once

#include <array>
#include <string_view>

namespace routelark {

inline constexpr int kModelCount = 6;
inline constexpr int kPortCount = 2;
inline constexpr int kTrunkCount = 11;
inline constexpr int kNoTrunk = 11;  // TrunkIndexOf's answer for "no such trunk"
inline constexpr int kPortFlagCount = 27;
inline constexpr int kPortStringCount = 13;
inline constexpr int kTrunkFlagCount = 18;
inline constexpr int kTrunkStringCount = 4;

namespace Model {
enum : int { OBi100, OBi110, OBi200, OBi202, OBi300, OBi302 };
}

namespace Trunk {
enum : int { SP1, SP2, SP3, SP4, BT1, BT2, VG3, VG4, VG6, VG7, LINE };
}

inline constexpr std::array<std::string_view, kModelCount> DeviceNames = {
    "OBi100", "OBi110", "OBi200", "OBi202", "OBi300", "OBi302"};

inline constexpr std::array<std::string_view, kPortCount> PortNames = {"PH1", "PH2"};

inline constexpr std::array<std::string_view, kTrunkCount> TrunkNames = {
    "SP1", "SP2", "SP3", "SP4", "BT1", "BT2", "VG3", "VG4", "VG6", "VG7", "LINE"};

// Each setting key list below is one X-macro list of names, which gives both
// the enumerators (namespace Space) and the key texts (array Keys), so that
// the two cannot drift apart; the array's size is the count declared above.
#define ROUTELARK_ENUMERATOR(name) name,
#define ROUTELARK_KEY_TEXT(name) #name,
#define ROUTELARK_KEYS(Space, Keys, count, LIST)                                          \
  namespace Space {                                                                       \
  enum : int { LIST(ROUTELARK_ENUMERATOR) };                                              \
  }                                                                                       \
  inline constexpr std::array<std::string_view, count> Keys = {LIST(ROUTELARK_KEY_TEXT)}; \
  static_assert(!Keys.back().empty(), #LIST " names fewer keys than " #count)

// clang-format off
// Port flags. The first eleven share their index with the trunk they enable.
#define ROUTELARK_PORT_FLAGS(X) X(SP1Enable) X(SP2Enable) X(SP3Enable) X(SP4Enable) X(BT1Enable) \
  X(BT2Enable) X(VG3Enable) X(VG4Enable) X(VG6Enable) X(VG7Enable) X(LINEEnable) \
  X(SecondDialToneEnable) X(NineOneOneEnable) X(NineOneOneRedirectEnable) X(FourOneOneEnable) \
  X(FourOneOneRedirectEnable) X(AutoAttendantEnable) X(ConfigurationEnable) X(AdHocGatewayEnable) \
  X(SpeedDialEnable) X(InternationalRedirectEnable) X(ElevenDigitRedirectEnable) \
  X(TenDigitRedirectEnable) X(SevenDigitRedirectEnable) X(TollFreeRedirectEnable) \
  X(INUMRedirectEnable) X(SIPURIRedirectEnable)
ROUTELARK_KEYS(PortFlag, PortFlagKeys, kPortFlagCount, ROUTELARK_PORT_FLAGS);
// clang-format on

constexpr bool FirstPortFlagsEnableTheTrunks() {
  for (int t = 0; t < kTrunkCount; ++t) {
    const std::string_view key = PortFlagKeys[t];
    if (key.substr(0, TrunkNames[t].size()) != TrunkNames[t] ||
        key.substr(TrunkNames[t].size()) != "Enable") {
      return false;
    }
  }
  return true;
}
static_assert(FirstPortFlagsEnableTheTrunks(), "port flag t is \"<trunk t>Enable\"");

// clang-format off
#define ROUTELARK_PORT_STRINGS(X) X(PrimaryLine) X(SecondDialTone) X(NineOneOneTrunk) \
  X(NineOneOneRedirectTo) X(FourOneOneTrunk) X(FourOneOneRedirectTo) X(InternationalRedirectTrunk) \
  X(ElevenDigitRedirectTrunk) X(TenDigitRedirectTrunk) X(SevenDigitRedirectTrunk) \
  X(TollFreeRedirectTrunk) X(INUMRedirectTrunk) X(SIPURIRedirectTrunk)
ROUTELARK_KEYS(PortString, PortStringKeys, kPortStringCount, ROUTELARK_PORT_STRINGS);

#define ROUTELARK_TRUNK_FLAGS(X) X(ServiceCodesEnable) X(UserRulesEnable) X(DirectAccessEnable) \
  X(ElevenDigitDialingEnable) X(TenDigitDialingEnable) X(TenDigitAddOneEnable) \
  X(SevenDigitDialingEnable) X(SevenDigitAddAreaCodeEnable) X(SevenDigitAddOneEnable) \
  X(InternationalDialingEnable) X(INUMDialingEnable) X(SIPURIDialingEnable) X(IPDialingEnable) \
  X(TrustedCallersEnable) X(ForkCallsToEnable) X(ForkCallsToAAEnable) X(ForkCallsToPH1Enable) \
  X(ForkCallsToPH2Enable)
ROUTELARK_KEYS(TrunkFlag, TrunkFlagKeys, kTrunkFlagCount, ROUTELARK_TRUNK_FLAGS);

#define ROUTELARK_TRUNK_STRINGS(X) X(UserRules) X(SevenDigitAddAreaCode) X(TrustedCallers) \
  X(ForkCallsTo)
ROUTELARK_KEYS(TrunkString, TrunkStringKeys, kTrunkStringCount, ROUTELARK_TRUNK_STRINGS);
// clang-format on

// Index 0..10 of the trunk whose token equals the text exactly, else kNoTrunk.
int TrunkIndexOf(std::string_view text);
// The model named exactly `name` ("OBi202"), or kModelCount for none.
constexpr int ModelIndexOf(std::string_view name) {
  int m = 0;
  while (m < kModelCount && DeviceNames[m] != name) ++m;
  return m;
}
static_assert(ModelIndexOf("OBi202") == Model::OBi202 && ModelIndexOf("obi202") == kModelCount);

// OBi202 and OBi302 have two phone ports.
bool TwoPortModel(int deviceModel);
// OBi200, OBi202, OBi300 and OBi302 offer four service-provider trunks.
bool FourServiceModel(int deviceModel);
// Phone ports the model shows and uses: 2 on two-port models, else 1.
int PortCountOf(int deviceModel);
// Whether the model has a check box for the trunk on its phone-port page.
bool ModelHasTrunk(int deviceModel, int trunk);
// VG3, VG4, VG6 and VG7: voice gateways, which take no inbound calls.
bool IsVoiceGateway(int trunk);

}  // namespace routelark
