// SPDX-License-Identifier: Apache-2.0
// What both tool windows share as windows: screen readers see each as a
// window of its own, and Escape or Ctrl+W closes it.
#pragma once

class QWidget;

namespace routelark::ui {

// Call in the window's constructor, before anything asks for its
// accessibility interface.
void MakeToolWindow(QWidget* window);

}  // namespace routelark::ui
