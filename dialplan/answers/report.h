// SPDX-License-Identifier: Apache-2.0
// A tester's answer as readable lines, for the command-line tool and the
// Test Dialing window: the steps of dialing, the rule that won, the
// rewritten number, the route rule and where the call goes, and every
// model choice the answer rests on, in plain words.
#pragma once

#include <string>
#include <vector>

#include "dialplan/questions/tester.h"

namespace routelark::dialplan {

std::vector<std::string> DescribeOutboundTest(const OutboundTest& test);
std::vector<std::string> DescribeInboundTest(const InboundTest& test);

// Whether the call reached at least one terminal.
bool OutboundReachedTarget(const OutboundTest& test);
bool InboundReachedTarget(const InboundTest& test);

}  // namespace routelark::dialplan
