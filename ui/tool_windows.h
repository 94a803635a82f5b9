// The Tools menu and its two windows, Preview Output and Test Dialing. Both
// are windows of their own beside the main one; they belong to it and go
// with it, and they follow its configuration after every handled event
// without ever changing it.
#pragma once

#include <QRect>
#include <QSize>

#include "ui/app_state.h"
#include "ui/main_window.h"

class QWidget;

namespace routelark::ui {

// Menu item numbers of the Tools menu, after the main window's own.
namespace ToolItem {
enum : int { PreviewOutput = MenuItem::About + 1, TestDialing };
}

// Opens the tool window of the item, or raises it when it is open already;
// false when the item is no tool's.
bool RunToolCommand(const AppState& state, int item);

// Brings every shown tool window up to the configuration; cheap when
// nothing changed. The loop calls it after every event it handled.
void RefreshToolWindows(const AppState& state);

// The tool windows that exist, for tests: nullptr when not (yet) opened.
QWidget* PreviewWindowWidget();
QWidget* DialTesterWindowWidget();

// Where a new tool window of the given frame size goes, as a frame
// rectangle: to the right of what is already on screen (the main window and
// the other tool window), else to its left; when neither side has room for
// the whole width, narrowed to the wider side down to `minimumWidth`; else
// as far right as the screen allows, over what is there.
QRect PlaceBeside(const QRect& occupied, const QSize& frame, const QRect& screen, int minimumWidth);

}  // namespace routelark::ui
