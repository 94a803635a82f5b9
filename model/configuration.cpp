// SPDX-License-Identifier: Apache-2.0
#include "model/configuration.h"

namespace routelark {

ConfigurationSnapshot TakeSnapshot(const Configuration& config) {
  return ConfigurationSnapshot{config.ports, config.trunks, config.singleStage};
}

// Both ports and all eleven trunks count, whatever the model; the model
// itself and the page selections do not.
bool IsUnchanged(const Configuration& config, const ConfigurationSnapshot& snapshot) {
  // Compared in place: a copy would cost as much as the largest value.
  return config.ports == snapshot.ports && config.trunks == snapshot.trunks &&
         config.singleStage == snapshot.singleStage;
}

}  // namespace routelark
