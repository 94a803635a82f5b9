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

// Port flags. The first eleven share their index with the trunk they enable.
namespace PortFlag {
enum : int {
  SP1Enable, SP2Enable, SP3Enable, SP4Enable, BT1Enable, BT2Enable,
  VG3Enable, VG4Enable, VG6Enable, VG7Enable, LINEEnable,
  SecondDialToneEnable, NineOneOneEnable, NineOneOneRedirectEnable,
  FourOneOneEnable, FourOneOneRedirectEnable, AutoAttendantEnable,
  ConfigurationEnable, AdHocGatewayEnable, SpeedDialEnable,
  InternationalRedirectEnable, ElevenDigitRedirectEnable, TenDigitRedirectEnable,
  SevenDigitRedirectEnable, TollFreeRedirectEnable, INUMRedirectEnable,
  SIPURIRedirectEnable,
};
}

inline constexpr std::array<std::string_view, kPortFlagCount> PortFlagKeys = {
    "SP1Enable", "SP2Enable", "SP3Enable", "SP4Enable", "BT1Enable", "BT2Enable",
    "VG3Enable", "VG4Enable", "VG6Enable", "VG7Enable", "LINEEnable",
    "SecondDialToneEnable", "NineOneOneEnable", "NineOneOneRedirectEnable",
    "FourOneOneEnable", "FourOneOneRedirectEnable", "AutoAttendantEnable",
    "ConfigurationEnable", "AdHocGatewayEnable", "SpeedDialEnable",
    "InternationalRedirectEnable", "ElevenDigitRedirectEnable", "TenDigitRedirectEnable",
    "SevenDigitRedirectEnable", "TollFreeRedirectEnable", "INUMRedirectEnable",
    "SIPURIRedirectEnable"};

namespace PortString {
enum : int {
  PrimaryLine, SecondDialTone, NineOneOneTrunk, NineOneOneRedirectTo,
  FourOneOneTrunk, FourOneOneRedirectTo, InternationalRedirectTrunk,
  ElevenDigitRedirectTrunk, TenDigitRedirectTrunk, SevenDigitRedirectTrunk,
  TollFreeRedirectTrunk, INUMRedirectTrunk, SIPURIRedirectTrunk,
};
}

inline constexpr std::array<std::string_view, kPortStringCount> PortStringKeys = {
    "PrimaryLine", "SecondDialTone", "NineOneOneTrunk", "NineOneOneRedirectTo",
    "FourOneOneTrunk", "FourOneOneRedirectTo", "InternationalRedirectTrunk",
    "ElevenDigitRedirectTrunk", "TenDigitRedirectTrunk", "SevenDigitRedirectTrunk",
    "TollFreeRedirectTrunk", "INUMRedirectTrunk", "SIPURIRedirectTrunk"};

namespace TrunkFlag {
enum : int {
  ServiceCodesEnable, UserRulesEnable, DirectAccessEnable, ElevenDigitDialingEnable,
  TenDigitDialingEnable, TenDigitAddOneEnable, SevenDigitDialingEnable,
  SevenDigitAddAreaCodeEnable, SevenDigitAddOneEnable, InternationalDialingEnable,
  INUMDialingEnable, SIPURIDialingEnable, IPDialingEnable, TrustedCallersEnable,
  ForkCallsToEnable, ForkCallsToAAEnable, ForkCallsToPH1Enable, ForkCallsToPH2Enable,
};
}

inline constexpr std::array<std::string_view, kTrunkFlagCount> TrunkFlagKeys = {
    "ServiceCodesEnable", "UserRulesEnable", "DirectAccessEnable", "ElevenDigitDialingEnable",
    "TenDigitDialingEnable", "TenDigitAddOneEnable", "SevenDigitDialingEnable",
    "SevenDigitAddAreaCodeEnable", "SevenDigitAddOneEnable", "InternationalDialingEnable",
    "INUMDialingEnable", "SIPURIDialingEnable", "IPDialingEnable", "TrustedCallersEnable",
    "ForkCallsToEnable", "ForkCallsToAAEnable", "ForkCallsToPH1Enable", "ForkCallsToPH2Enable"};

namespace TrunkString {
enum : int { UserRules, SevenDigitAddAreaCode, TrustedCallers, ForkCallsTo };
}

inline constexpr std::array<std::string_view, kTrunkStringCount> TrunkStringKeys = {
    "UserRules", "SevenDigitAddAreaCode", "TrustedCallers", "ForkCallsTo"};

// Index 0..10 of the trunk whose token equals the text exactly, else kNoTrunk.
int TrunkIndexOf(std::string_view text);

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
