// SPDX-License-Identifier: Apache-2.0
#include "ui/form/panel_frame.h"

#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {

bool MakePanelFrame(const PanelFrame& frame, Handle& container, Handle& panel) {
  if (IsLive(container)) return false;
  // Built hidden and shown once complete: a tab panel that is not shown
  // lays out its tabs once when it appears, not once per tab added.
  const int width = ClientWidth();
  container = CreateContainer(0, frame.y, width, frame.height);
  SetName(container, frame.containerName);
  SetVisible(container, false);
  panel = CreateTabPanel(0, 0, width - 6, frame.height - 7);
  SetName(panel, frame.panelName);
  SetAccessibleName(panel, frame.accessible);
  CloseContainer();
  return true;
}

}  // namespace routelark::ui
