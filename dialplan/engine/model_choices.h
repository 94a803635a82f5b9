// Points where the adapter's documentation is silent and this dial-plan
// model had to choose. Every result carries the set of choices it rests
// on, so that a window can tell the user in plain words.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace routelark::dialplan {

using ModelChoices = std::uint32_t;

namespace Choice {
enum : ModelChoices {
  PartialAsIndefinite = 1u << 0,  // a partly matched rule keeps dialing open like an indefinite one
  FirstOfEqualRules = 1u << 1,    // equally specific rules: the first written wins
  SecondDialTone = 1u << 2,       // {t=tone} plays a tone and consumes no digits
  CallerNumber = 1u << 3,         // $1 stands for the caller's own number
  ObitalkMap = 1u << 4,           // the OBiTALK map pp is this model's own
  IpDialingMap = 1u << 5,         // the IP dialing map ipd is this model's own
  PeeringList = 1u << 6,          // several peerings in one inbound rule
  SeveralTerminals = 1u << 7,     // an outbound rule with several terminals rings them all
  EmptyAlternative = 1u << 8,     // an empty map or alternative matches nothing
  OutboundCatchAll = 1u << 9,     // an outbound rule without callees takes every number
  SpeedDialSlot = 1u << 10,       // a dialed slot number is replaced by its stored speed dial
};
}

struct ModelChoiceText {
  ModelChoices choice;
  std::string_view words;
};

// The plain-word sentence of every choice in the set, in table order.
std::vector<std::string_view> DescribeModelChoices(ModelChoices choices);

}  // namespace routelark::dialplan
