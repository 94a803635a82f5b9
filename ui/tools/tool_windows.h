// SPDX-License-Identifier: Apache-2.0
// The Tools menu and its windows, Preview Output, Test Dialing and the Rule
// Builder. They are windows of their own beside the main one; they belong to it and go
// with it, and they follow its configuration after every handled event
// without ever changing it.
#pragma once

#include <QRect>
#include <QSize>

#include "model/configuration.h"

class QWidget;

namespace routelark::ui {

enum class Tool { PreviewOutput, TestDialing, RuleBuilder };

// Opens the tool window on the owner, or raises it when it is open already.
void OpenToolWindow(QWidget* owner, Tool tool, const Configuration& config);

// Opens the Rule Builder on the owner with the rows of `trunk` (a trunk
// index; kNoTrunk keeps the one it shows).
void OpenRuleBuilder(QWidget* owner, const Configuration& config, int trunk);

// Brings every shown tool window of the owner up to the configuration;
// cheap when nothing changed. The main window's loop calls it after every
// event it handled.
void RefreshToolWindows(QWidget* owner, const Configuration& config);

// The owner's tool window, for tests: nullptr when not (yet) opened.
QWidget* ToolWindowWidget(QWidget* owner, Tool tool);

// Where a new tool window of the given frame size goes, as a frame
// rectangle: to the right of what is already on screen (the main window and
// the other tool window), else to its left; when neither side has room for
// the whole width, narrowed to the wider side down to `minimumWidth`; else
// as far right as the screen allows, over what is there.
QRect PlaceBeside(const QRect& occupied, const QSize& frame, const QRect& screen, int minimumWidth);

// A frame rectangle moved, and cut down only where it is larger than the
// screen, so that the whole of it lies on the screen.
QRect KeptOnScreen(const QRect& frame, const QRect& screen);

}  // namespace routelark::ui
