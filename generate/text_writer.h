// SPDX-License-Identifier: Apache-2.0
// The plain-text listing: every generated value under the menu path of the
// device's web page, then the run's warnings. CR LF line ends, no escaping.
#pragma once

#include <string>

#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

std::string WriteTextListing(const Configuration& config, const GenerationWorkspace& ws);

}  // namespace routelark
