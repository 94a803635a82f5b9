// SPDX-License-Identifier: Apache-2.0
// What the tool windows share as windows: screen readers see each as a
// window of its own, Escape or Ctrl+W closes it, and Undo and Redo in one of
// its text fields take back that field's typing before the form's steps.
#pragma once

class QWidget;

namespace routelark::ui {

// Call in the window's constructor, before anything asks for its
// accessibility interface.
void MakeToolWindow(QWidget* window);

// Marks a field of a tool window whose every edit goes into the form as a
// step of its own: Undo and Redo there are always the form's.
void EditsTheForm(QWidget* field);

}  // namespace routelark::ui
