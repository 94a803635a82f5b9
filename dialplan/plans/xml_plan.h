// SPDX-License-Identifier: Apache-2.0
// A dial plan read from an XML parameter list, as Routelark writes it for
// the adapter: the phone ports, the service providers with their profiles,
// LINE, Bluetooth, voice gateways, the auto attendant, OBiTALK, speed
// dials and the user digit maps. Objects and parameters that carry no dial
// plan are skipped; what the plan needs and the file lacks is named.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {

struct XmlPlan {
  DialPlan plan;
  // "PH1 PrimaryLine (VoiceService.1.X_FXS.1.)", "SP2 Digit Map, named by
  // PH1 Digit Map (VoiceService.1.VoiceProfile.2.)".
  std::vector<std::string> missing;
  std::optional<PlanError> error;  // the file is no readable XML
};

XmlPlan DialPlanFromXml(std::string_view bytes);

}  // namespace routelark::dialplan
