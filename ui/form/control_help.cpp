// SPDX-License-Identifier: Apache-2.0
#include "ui/form/control_help.h"

#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {

// An empty name or help leaves what the control already has; one help text serves both description
// and tool tip.
void DescribeControl(Handle control, std::string_view name, std::string_view help) {
  if (!name.empty()) SetAccessibleName(control, name);
  if (!help.empty()) {
    SetAccessibleDescription(control, help);
    SetToolTip(control, help);
  }
}

}  // namespace routelark::ui
