// SPDX-License-Identifier: Apache-2.0
// Reading the plan a dial-plan command is asked about: a configuration
// file (as CONFIG everywhere) or an XML parameter list ending in ".xml".
#pragma once

#include <optional>
#include <string>

#include "dialplan/plans/plan_file.h"

namespace routelark::cli {

// Prints why the file cannot be read, what an XML file lacks and why a
// configuration file may be none on standard error, each line after
// "routelark-gen: NAME: "; gives nothing when there is no plan to ask.
std::optional<dialplan::PlanFile> LoadPlanInput(const std::string& path);

}  // namespace routelark::cli
