#include "model/configuration.h"

namespace routelark {

ConfigurationSnapshot TakeSnapshot(const Configuration& config) {
  return ConfigurationSnapshot{config.ports, config.trunks, config.singleStage};
}

// Both ports and all eleven trunks count, whatever the model; the model
// itself and the page selections do not.
bool IsUnchanged(const Configuration& config, const ConfigurationSnapshot& snapshot) {
  return TakeSnapshot(config) == snapshot;
}

}  // namespace routelark
