// SPDX-License-Identifier: Apache-2.0
#include "dialplan/engine/model_choices.h"

#include <array>

namespace routelark::dialplan {
namespace {

// One sentence per choice, in bit order.
constexpr std::array<ModelChoiceText, ChoiceBit::Count> kChoiceTexts = {{
    {Choice::PartialAsIndefinite,
     "A rule that is only partly matched keeps the adapter waiting, as an indefinite match "
     "would; the adapter's documentation does not say."},
    {Choice::FirstOfEqualRules, "Two rules matched equally well; the one written first was taken."},
    {Choice::SecondDialTone,
     "{t=tone} is read as a second dial tone that plays at that point and takes no digits."},
    {Choice::CallerNumber, "$1 in a rewritten number stands for the caller's own number."},
    {Choice::ObitalkMap,
     "The OBiTALK map (pp) is not part of the configuration; the tester assumes OBiTALK "
     "numbers of nine digits."},
    {Choice::IpDialingMap,
     "The IP dialing map (ipd) is not part of the configuration; the tester assumes an "
     "address keyed as four numbers separated by *, with an optional *port."},
    {Choice::PeeringList, "A rule listing several peerings matches when any one of them matches."},
    {Choice::SeveralTerminals,
     "An outbound rule naming several terminals is taken to ring all of them."},
    {Choice::EmptyAlternative, "An empty digit map or an empty alternative matches nothing."},
    {Choice::OutboundCatchAll, "An outbound rule without callees takes every number."},
    {Choice::SpeedDialSlot,
     "A dialed number of one or two digits that names a stored speed dial is replaced by "
     "what that slot stores."},
}};
// Runs while compiling, so a name added to ROUTELARK_MODEL_CHOICES without a sentence stops the
// build: the array is sized by ChoiceBit::Count, and an entry left out at the end is zero-filled,
// with choice 0 and no words.
static_assert(
    [] {
      for (std::size_t bit = 0; bit < kChoiceTexts.size(); ++bit) {
        // The index is the bit number: entry 4, ObitalkMap, must hold 1u << 4 = 16. Two entries
        // swapped, or one missing in the middle, fail here.
        if (kChoiceTexts[bit].choice != 1u << bit || kChoiceTexts[bit].words.empty()) return false;
      }
      return true;
    }(),
    "every choice has its sentence, in bit order");

}  // namespace

// The views point at string literals, so they stay valid after the call. An empty set gives an
// empty vector, and bits without a table entry add nothing.
std::vector<std::string_view> DescribeModelChoices(ModelChoices choices) {
  std::vector<std::string_view> words;
  for (const ModelChoiceText& entry : kChoiceTexts) {
    // With choices = 18 (2 | 16), the sentences of FirstOfEqualRules and ObitalkMap are added, in
    // that order.
    if (choices & entry.choice) words.push_back(entry.words);
  }
  return words;
}

}  // namespace routelark::dialplan
