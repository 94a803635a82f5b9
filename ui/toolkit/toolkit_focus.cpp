// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/toolkit_focus.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QWidget>
#include <unordered_map>

#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui {

using detail::FromQt;
using detail::Toolkit;
using detail::ToQt;

void SetTabChain(const std::vector<Handle>& controls) {
  QWidget* previous = nullptr;
  for (Handle control : controls) {
    QWidget* widget = control != 0 ? WidgetOf(control) : nullptr;
    if (widget == nullptr || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void SetReadingOrder(const std::vector<Handle>& controls) {
  // Raising a widget moves it to the end of its parent's children, the list
  // that the accessibility tree follows. Raising also repaints it, so where
  // each parent's children already end with its controls in this order, as
  // after the same order was set before, nothing is raised.
  std::vector<QWidget*> widgets;
  for (Handle control : controls) {
    if (QWidget* widget = control != 0 ? WidgetOf(control) : nullptr) widgets.push_back(widget);
  }
  bool inOrder = true;
  std::unordered_map<QWidget*, int> fromEnd;  // per parent, how many of its controls follow
  for (auto w = widgets.rbegin(); w != widgets.rend() && inOrder; ++w) {
    QWidget* parent = (*w)->parentWidget();
    if (parent == nullptr) continue;
    const QObjectList& children = parent->children();
    const int at = int(children.size()) - 1 - fromEnd[parent]++;
    inOrder = at >= 0 && children[at] == *w;
  }
  if (inOrder) return;
  for (QWidget* widget : widgets) widget->raise();
}

void SetAccessibleName(Handle control, std::string_view name) {
  detail::SetProperty(control, &detail::ToolkitState::Kept::accessibleName, ToQt(name),
                      &QWidget::accessibleName, &QWidget::setAccessibleName);
}

void SetAccessibleDescription(Handle control, std::string_view description) {
  detail::SetProperty(control, &detail::ToolkitState::Kept::accessibleDescription,
                      ToQt(description), &QWidget::accessibleDescription,
                      &QWidget::setAccessibleDescription);
}

ControlKind KindOf(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (!widget) return ControlKind::None;
  if (qobject_cast<QCheckBox*>(widget)) return ControlKind::CheckBox;
  if (qobject_cast<QComboBox*>(widget)) return ControlKind::ComboBox;
  if (qobject_cast<QLineEdit*>(widget)) return ControlKind::TextField;
  if (qobject_cast<QTabWidget*>(widget)) return ControlKind::TabPanel;
  if (qobject_cast<QLabel*>(widget)) return ControlKind::Label;
  return ControlKind::Container;
}

std::string AccessibleNameOf(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (!widget) return {};
  if (!widget->accessibleName().isEmpty()) return FromQt(widget->accessibleName());
  const bool captioned = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget);
  return captioned ? GetText(control) : std::string();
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

namespace {
unsigned long& FocusGiven() {
  static unsigned long given = 0;
  return given;
}
}  // namespace

unsigned long FocusGivenCount() { return FocusGiven(); }

void FocusControl(Handle control) {
  if (QWidget* widget = WidgetOf(control)) {
    ++FocusGiven();
    widget->setFocus(Qt::OtherFocusReason);
  }
}

void FocusNextAfter(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  QWidget* window = widget->window();
  for (QWidget* next = widget->nextInFocusChain(); next != nullptr && next != widget;
       next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && next->focusProxy() == nullptr &&
        next->isEnabled() && window->isAncestorOf(next) && next->isVisibleTo(window)) {
      ++FocusGiven();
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
