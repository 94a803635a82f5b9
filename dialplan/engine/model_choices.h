// SPDX-License-Identifier: Apache-2.0
// Points where the adapter's documentation is silent and this dial-plan
// model had to choose. Every result carries the set of choices it rests
// on, so that a window can tell the user in plain words.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace routelark::dialplan {

using ModelChoices = std::uint32_t;

// One list of names gives both the bit numbers (ChoiceBit) and the bits
// (Choice), so that the table of sentences can be checked against them.
// clang-format off
#define ROUTELARK_MODEL_CHOICES(X) \
  X(PartialAsIndefinite) /* a partly matched rule keeps dialing open like an indefinite one */ \
  X(FirstOfEqualRules)   /* equally specific rules: the first written wins */ \
  X(SecondDialTone)      /* {t=tone} plays a tone and consumes no digits */ \
  X(CallerNumber)        /* $1 stands for the caller's own number */ \
  X(ObitalkMap)          /* the OBiTALK map pp is this model's own */ \
  X(IpDialingMap)        /* the IP dialing map ipd is this model's own */ \
  X(PeeringList)         /* several peerings in one inbound rule */ \
  X(SeveralTerminals)    /* an outbound rule with several terminals rings them all */ \
  X(EmptyAlternative)    /* an empty map or alternative matches nothing */ \
  X(OutboundCatchAll)    /* an outbound rule without callees takes every number */ \
  X(SpeedDialSlot)       /* a dialed slot number is replaced by its stored speed dial */
// clang-format on

#define ROUTELARK_CHOICE_BIT_NUMBER(name) name,
#define ROUTELARK_CHOICE_BIT(name) name = 1u << ChoiceBit::name,
namespace ChoiceBit {
enum : int { ROUTELARK_MODEL_CHOICES(ROUTELARK_CHOICE_BIT_NUMBER) Count };
}
namespace Choice {
enum : ModelChoices { ROUTELARK_MODEL_CHOICES(ROUTELARK_CHOICE_BIT) };
}
#undef ROUTELARK_CHOICE_BIT_NUMBER
#undef ROUTELARK_CHOICE_BIT
static_assert(ChoiceBit::Count <= 32, "the choices fit in ModelChoices");

struct ModelChoiceText {
  ModelChoices choice;
  std::string_view words;
};

// The plain-word sentence of every choice in the set, in table order.
std::vector<std::string_view> DescribeModelChoices(ModelChoices choices);

}  // namespace routelark::dialplan
