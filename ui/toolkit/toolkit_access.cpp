// Accessible names and descriptions of controls, and finding and giving the
// keyboard focus by control, so that a rebuilt form can keep it, or by a
// key of the window.
#include <QAction>
#include <QMainWindow>
#include <QWidget>

#include "ui/toolkit/toolkit_extra.h"
#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui {

using detail::FromQt;
using detail::Toolkit;
using detail::ToQt;

void SetAccessibleName(Handle control, std::string_view name) {
  if (QWidget* widget = WidgetOf(control)) widget->setAccessibleName(ToQt(name));
}

void SetAccessibleDescription(Handle control, std::string_view description) {
  if (QWidget* widget = WidgetOf(control)) widget->setAccessibleDescription(ToQt(description));
}

Handle FocusedControl() {
  QWidget* window = Toolkit().window.data();
  if (!window) return 0;
  // The window's own focus widget: it stays while a menu, a dialog or a tool
  // window is in front.
  for (QWidget* widget = window->focusWidget(); widget && widget != window;
       widget = widget->parentWidget()) {
    if (const Handle handle = HandleOf(widget)) return handle;
  }
  return 0;
}

void FocusControl(Handle control) {
  if (QWidget* widget = WidgetOf(control)) widget->setFocus(Qt::OtherFocusReason);
}

void FocusNextAfter(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  QWidget* window = widget->window();
  for (QWidget* next = widget->nextInFocusChain(); next != nullptr && next != widget;
       next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && next->focusProxy() == nullptr &&
        next->isEnabled() && window->isAncestorOf(next) && next->isVisibleTo(window)) {
      next->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void AddFocusShortcut(std::string_view keys, std::string_view name) {
  QMainWindow* window = Toolkit().window;
  if (window == nullptr) return;
  auto* action = new QAction(window);
  action->setShortcut(QKeySequence(ToQt(keys)));
  action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(action, &QAction::triggered, [wanted = std::string(name)] {
    if (QWidget* widget = WidgetOf(ControlNamed(wanted))) widget->setFocus(Qt::ShortcutFocusReason);
  });
  window->addAction(action);
}

std::string NameOf(Handle control) {
  QWidget* widget = WidgetOf(control);
  return widget ? FromQt(widget->objectName()) : std::string();
}

Handle ControlNamed(std::string_view name) {
  if (name.empty()) return 0;
  const QString wanted = ToQt(name);
  for (const auto& [handle, widget] : Toolkit().controls) {
    if (widget && widget->objectName() == wanted) return handle;
  }
  return 0;
}

}  // namespace routelark::ui
