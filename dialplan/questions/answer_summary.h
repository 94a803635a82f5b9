// SPDX-License-Identifier: Apache-2.0
// A tester's answer in one line: what became of the call, where it goes
// with which number, or in a few words why it goes nowhere. The routing
// table, the JSON answers and the All Calls tab read answers this way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialplan/questions/tester.h"

namespace routelark::dialplan {

enum class Outcome { Reached, Failed, Barred, NoRoute, Rejected, Unreadable, Open };

struct AnswerSummary {
  Outcome outcome = Outcome::Open;
  std::string where;     // reached: "SP1 Service 14085551234; PHONE Port"
  std::string terminal;  // reached: the first terminal's token ("sp1")
  std::string number;    // the number the first terminal receives, else the dialed one
  // Why the call goes nowhere, keys that were not dialed, a slot without
  // a speed dial: one sentence each.
  std::vector<std::string> reasons;
  ModelChoices choices = 0;

  // `where` with the reasons after it, or the reasons.
  std::string Text() const;
  bool operator==(const AnswerSummary&) const = default;
};

// "reached", "failed", "barred", "no route", "rejected", "unreadable", "open".
std::string_view OutcomeName(Outcome outcome);

AnswerSummary SummarizeOutbound(const OutboundTest& test);
AnswerSummary SummarizeInbound(const InboundTest& test);

}  // namespace routelark::dialplan
