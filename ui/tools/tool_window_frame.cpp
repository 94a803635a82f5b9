// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/tool_window_frame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWidget>

namespace routelark::ui {
namespace {

constexpr const char* kToolWindowProperty = "routelarkToolWindow";
constexpr const char* kFormFieldProperty = "routelarkEditsTheForm";

// A plain widget shown as a window would be a mere filler to a screen
// reader; a tool window is a window, named by its title.
QAccessibleInterface* ToolWindowInterface(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !object->property(kToolWindowProperty).toBool())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

// The menu's Undo and Redo keys work in every window. In a text field of a
// tool window they first take back that field's own typing, as long as it
// has some; past that they reach the menu's Undo and Redo, the form's steps.
// A field whose every edit is a step of the form leaves them to the form.
class FieldUndoFirst : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    if (!undo && !key->matches(QKeySequence::Redo)) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->window()->property(kToolWindowProperty).toBool()) return false;
    // A spin box edits its number in a line edit of its own.
    auto* field = qobject_cast<QLineEdit*>(widget);
    if (!field) field = widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!field || field->isReadOnly()) return false;
    if (!widget->property(kFormFieldProperty).toBool() &&
        (undo ? field->isUndoAvailable() : field->isRedoAvailable()))
      return false;
    key->ignore();
    return true;
  }
};

}  // namespace

void MakeToolWindow(QWidget* window) {
  static const bool installed = [] {
    QAccessible::installFactory(ToolWindowInterface);
    qApp->installEventFilter(new FieldUndoFirst(qApp));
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

void EditsTheForm(QWidget* field) { field->setProperty(kFormFieldProperty, true); }

}  // namespace routelark::ui
