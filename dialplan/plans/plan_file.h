// SPDX-License-Identifier: Apache-2.0
// The dial plan of a file the user names: a configuration file (".cfg",
// generated as the window would) or an XML parameter list (".xml", read as
// the adapter would). Bytes in; the caller reads the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/plans/dial_plan.h"
#include "model/configuration.h"

namespace routelark::dialplan {

struct PlanFile {
  DialPlan plan;
  std::optional<Configuration> config;  // a configuration file's settings
  std::vector<std::string> missing;     // what an XML file lacks
  std::optional<PlanError> error;       // an XML file that cannot be read
  std::string areaCode;                 // the configuration's, "" for XML
};

// Whether the name ends in ".xml" (in any case).
bool IsXmlPlanName(std::string_view name);

PlanFile ReadPlanFile(std::string_view name, std::string_view bytes);
PlanFile PlanFileFromConfiguration(const Configuration& config);

// The area code a configuration gives: the one of PH1's primary line, else
// of any trunk; "" when none is set.
std::string AreaCodeOf(const Configuration& config);

}  // namespace routelark::dialplan
