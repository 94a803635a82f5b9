// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/shipped_caption_widths.h"

#include <algorithm>
#include <array>

namespace routelark::ui {
namespace {

// clang-format off
constexpr ShippedCaptionWidth kWidths[] = {
    {"box 10-Digit Dialing", 66},
    {"box 11-Digit Dialing", 66},
    {"box 2nd Dial Tone:", 62},
    {"box 411", 17},
    {"box 7-Digit Dialing", 61},
    {"box 911", 17},
    {"box AA", 14},
    {"box Ad Hoc Gateway", 72},
    {"box Add '1'", 30},
    {"box Add Area Code:", 68},
    {"box Auto Attendant (**0)", 90},
    {"box BT1", 17},
    {"box BT2", 17},
    {"box Configuration (***)", 82},
    {"box Direct Access (#)", 76},
    {"box Fork Calls To:", 59},
    {"box IP Dialing", 42},
    {"box International Dialing", 88},
    {"box LINE", 22},
    {"box PH1", 19},
    {"box PH2", 19},
    {"box Redirect 10-Digit Calls To:", 112},
    {"box Redirect 11-Digit Calls To:", 112},
    {"box Redirect 7-Digit Calls To:", 106},
    {"box Redirect International Calls To:", 133},
    {"box Redirect SIP URI Calls To:", 110},
    {"box Redirect To:", 52},
    {"box Redirect Toll Free Calls To:", 115},
    {"box Redirect iNum Calls To:", 101},
    {"box SIP URI Dialing", 65},
    {"box SP1", 18},
    {"box SP2", 18},
    {"box SP3", 18},
    {"box SP4", 19},
    {"box Service Codes (x11)", 87},
    {"box Single Stage Dialing", 87},
    {"box Speed Dial", 46},
    {"box Trusted Callers:", 68},
    {"box User Rules:", 49},
    {"box VG3", 18},
    {"box VG4", 19},
    {"box VG6", 18},
    {"box VG7", 18},
    {"box iNum Dialing", 56},
    {"label 33 0 -1 0 0 0 0 From:", 25},
    {"label 33 0 -1 0 0 0 0 Primary Line:", 57},
    {"label 33 0 -1 0 0 0 0 To:", 14},
    {"label 33 0 -1 0 0 0 0 Trunk:", 27},
};
// clang-format on

constexpr bool Sorted() {
  for (std::size_t k = 1; k < std::size(kWidths); ++k) {
    // Strictly less, so a repeated key fails as well as a misplaced one. The order is by character
    // code, capitals before small letters: "box IP Dialing" precedes "box International Dialing"
    // because 'P' is less than 'n'.
    if (!(kWidths[k - 1].key < kWidths[k].key)) return false;
  }
  return true;
}
// ShippedWidth's binary search relies on this order; a line added in the wrong place stops the
// build instead of making lookups miss.
static_assert(Sorted(), "the shipped caption widths are sorted by key, each key once");

}  // namespace

int ShippedWidth(std::string_view key) {
  // Finds the first entry not less than the key, which need not be the key itself: "box SP5" lands
  // on "box Service Codes (x11)", fails the comparison below and gives -1.
  const auto found =
      std::lower_bound(std::begin(kWidths), std::end(kWidths), key,
                       [](const ShippedCaptionWidth& w, std::string_view k) { return w.key < k; });
  // The end is tested first, since a key after the last entry has nothing to read. RememberedWidth
  // takes the negative answer as its cue to measure.
  return found != std::end(kWidths) && found->key == key ? found->width : -1;
}

// The span views the static table, so it stays valid while the program runs.
std::span<const ShippedCaptionWidth> ShippedWidths() { return kWidths; }

}  // namespace routelark::ui
