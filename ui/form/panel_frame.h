// SPDX-License-Identifier: Apache-2.0
// The raised container and tab panel that hold the phone-port or the trunk
// pages, made once and kept by every rebuild after.
#pragma once

#include <string_view>

#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

struct PanelFrame {
  int y, height;  // of the container, across the whole window
  std::string_view containerName, panelName;
  std::string_view accessible;  // what a screen reader calls the tab panel
};

// Makes the container and its tab panel unless the container is live; a
// new container stays hidden until the rebuild has filled it and shows it.
// True when it made them.
bool MakePanelFrame(const PanelFrame& frame, Handle& container, Handle& panel);

}  // namespace routelark::ui
