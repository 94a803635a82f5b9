// SPDX-License-Identifier: Apache-2.0
#include "dialplan/plans/plan_file.h"

#include "dialplan/plans/from_generation.h"
#include "dialplan/plans/xml_plan.h"
#include "generate/run.h"
#include "model/start_state.h"

namespace routelark::dialplan {

// Chooses by the name alone how a file's bytes become a plan: an ".xml" name goes to the XML
// reader, every other name through the configuration parser and a generation run. The XML way
// fills plan, missing and error; the configuration way fills plan, config and areaCode.
bool IsXmlPlanName(std::string_view name) {
  constexpr std::string_view kXml = ".xml";
  if (name.size() < kXml.size()) return false;
  const std::string_view tail = name.substr(name.size() - kXml.size());
  for (std::size_t i = 0; i < kXml.size(); ++i) {
    // Setting bit 0x20 makes a capital small ('X', 0x58, becomes 0x78) and leaves '.' (0x2e) as it
    // is.
    if ((tail[i] | 0x20) != kXml[i]) return false;
  }
  return true;
}

PlanFile PlanFileFromConfiguration(const Configuration& config) {
  PlanFile file;
  file.plan = DialPlanFromGeneration(config, RunGeneration(config));
  file.config = config;
  file.areaCode = AreaCodeOf(config);
  return file;
}

PlanFile ReadPlanFile(std::string_view name, std::string_view bytes) {
  if (!IsXmlPlanName(name)) return PlanFileFromConfiguration(ConfigurationAtStart(bytes));
  XmlPlan xml = DialPlanFromXml(bytes);
  PlanFile file;
  file.plan = std::move(xml.plan);
  file.missing = std::move(xml.missing);
  file.error = std::move(xml.error);
  return file;
}

std::string AreaCodeOf(const Configuration& config) {
  const int primary = TrunkIndexOf(config.portString(0, PortString::PrimaryLine));
  if (primary != kNoTrunk) {
    if (const std::string& code = config.trunkString(primary, TrunkString::SevenDigitAddAreaCode);
        !code.empty()) {
      return code;
    }
  }
  // Reached when the primary line is no trunk or has no code; the lowest trunk index with a code
  // wins.
  for (int t = 0; t < kTrunkCount; ++t) {
    if (const std::string& code = config.trunkString(t, TrunkString::SevenDigitAddAreaCode);
        !code.empty()) {
      return code;
    }
  }
  return "";
}

}  // namespace routelark::dialplan
