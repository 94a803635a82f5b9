// SPDX-License-Identifier: Apache-2.0
// Per-model default settings.
#pragma once

#include "model/configuration.h"

namespace routelark {

// Loads the defaults of config.DeviceModel into every other field and puts
// both page selections back on their first page.
void ApplyDefaults(Configuration& config, PageSelections& pages);

// A fresh configuration of the given model with its defaults.
Configuration DefaultConfiguration(int deviceModel);

}  // namespace routelark
