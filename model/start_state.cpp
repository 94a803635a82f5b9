// SPDX-License-Identifier: Apache-2.0
#include "model/start_state.h"

#include "model/config_file.h"
#include "model/defaults.h"
#include "model/dialing_rules.h"

namespace routelark {

// Builds the configuration in layers: defaults first, because the import writes over them, and
// dialing rules last, on the imported settings.
Configuration ConfigurationAtStart(std::string_view fileBytes) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  ReadConfigurationFile(fileBytes, config);
  ApplyDialingRulesForPort(config, 0);
  return config;
}

}  // namespace routelark
