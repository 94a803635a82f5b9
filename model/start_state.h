// SPDX-License-Identifier: Apache-2.0
// The configuration the window holds right after starting with a
// configuration file on its command line.
#pragma once

#include <string_view>

#include "model/configuration.h"

namespace routelark {

// OBi110 with its defaults, the file's bytes imported over them, then the
// dialing rules of every trunk page the window builds at start (the trunks
// ticked on PH1).
Configuration ConfigurationAtStart(std::string_view fileBytes);

}  // namespace routelark
