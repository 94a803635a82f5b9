// SPDX-License-Identifier: Apache-2.0
// What screen readers and tool tips say about the form's controls beyond
// their captions: the explanations of terms that both panels use, and the
// one operation that gives a control its name and explanation.
#pragma once

#include <string_view>

#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

inline constexpr std::string_view kAutoAttendantHelp =
    "AA, the auto attendant: the adapter's voice menu that answers a call and lets the caller dial "
    "on";
inline constexpr std::string_view kINumHelp =
    "iNum numbers are worldwide numbers beginning with +883 510 that reach internet phone "
    "subscribers";
inline constexpr std::string_view kSipUriHelp =
    "A SIP URI is an internet address dialed instead of a number, such as 1234@example.com";

// Sets the accessible name when one is given (else the caption stands), and
// the help as accessible description and tool tip when one is given.
void DescribeControl(Handle control, std::string_view name, std::string_view help);

}  // namespace routelark::ui
