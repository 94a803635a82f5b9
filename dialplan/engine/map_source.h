// SPDX-License-Identifier: Apache-2.0
// Where the text behind a reference "(Mlabel)" comes from: the maps the
// adapter knows by itself, and the resolver that compiling asks for a label.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "dialplan/engine/model_choices.h"

namespace routelark::dialplan {

// Maps the adapter knows by itself and the configuration does not hold.
// These texts are model choices, stated here once:
// - pp, the OBiTALK service: an OBiTALK number has nine digits (the same
//   length single stage dialing insists on for OBiTALK numbers);
// - ipd, IP dialing: a phone has no dot key, so an address is keyed as four
//   numbers of up to three digits separated by *, optionally followed by
//   * and a port number of up to five digits.
struct FixedMap {
  std::string_view label;
  std::string_view text;
  ModelChoices choice;
};
inline constexpr FixedMap kFixedMaps[] = {
    {"pp", "(xxxxxxxxx)", Choice::ObitalkMap},
    {"ipd", "(xx?x?*xx?x?*xx?x?*xx?x?|xx?x?*xx?x?*xx?x?*xx?x?*xx?x?x?x?x?)", Choice::IpDialingMap},
};

struct MapSource {
  std::string_view label;
  std::string_view text;
  ModelChoices choices = 0;  // set when the map is one of the fixed ones
};

// The resolver that compiling uses: label and whether the reference stands
// in the top text (where "pli" is allowed).
using LabelResolver = std::function<std::optional<MapSource>(std::string_view label, bool top)>;

}  // namespace routelark::dialplan
