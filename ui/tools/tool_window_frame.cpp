// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/tool_window_frame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace routelark::ui {
namespace {

constexpr const char* kToolWindowProperty = "routelarkToolWindow";

// A plain widget shown as a window would be a mere filler to a screen
// reader; a tool window is a window, named by its title.
QAccessibleInterface* ToolWindowInterface(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !object->property(kToolWindowProperty).toBool())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void MakeToolWindow(QWidget* window) {
  static const bool installed = [] {
    QAccessible::installFactory(ToolWindowInterface);
    return true;
  }();
  (void)installed;
  window->setProperty(kToolWindowProperty, true);
  auto* close = new QAction(window);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence("Ctrl+W")});
  close->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(close, &QAction::triggered, window, &QWidget::close);
  window->addAction(close);
}

}  // namespace routelark::ui
