// SPDX-License-Identifier: Apache-2.0
#include "model/catalogue.h"

namespace routelark {

// A linear, case-sensitive search. The position found is the Trunk enumerator, as TrunkNames lists
// the tokens in enumerator order.
int TrunkIndexOf(std::string_view text) {
  for (int t = 0; t < kTrunkCount; ++t) {
    if (TrunkNames[t] == text) return t;
  }
  return kNoTrunk;
}

bool TwoPortModel(int deviceModel) {
  return deviceModel == Model::OBi202 || deviceModel == Model::OBi302;
}

bool FourServiceModel(int deviceModel) {
  // Relies on the enumerator order: OBi200 to OBi302 are the adjacent values 2 to 5, so a model
  // inserted between them would count as well.
  return deviceModel >= Model::OBi200 && deviceModel <= Model::OBi302;
}

int PortCountOf(int deviceModel) { return TwoPortModel(deviceModel) ? 2 : 1; }

bool ModelHasTrunk(int deviceModel, int trunk) {
  switch (trunk) {
    case Trunk::SP1:
    case Trunk::SP2:
    case Trunk::VG6:
    case Trunk::VG7:
      return true;
    case Trunk::SP3:
    case Trunk::SP4:
    case Trunk::BT1:
    case Trunk::BT2:
      return FourServiceModel(deviceModel);
    case Trunk::VG3:
    case Trunk::VG4:
      return !FourServiceModel(deviceModel);
    case Trunk::LINE:
      return deviceModel != Model::OBi100;
    // kNoTrunk (11), the answer of a failed TrunkIndexOf, ends here.
    default:
      return false;
  }
}

// VG3, VG4, VG6 and VG7 are the adjacent indexes 6 to 9; LINE, 10, lies just outside.
bool IsVoiceGateway(int trunk) { return trunk >= Trunk::VG3 && trunk <= Trunk::VG7; }

}  // namespace routelark
