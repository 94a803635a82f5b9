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

// Links the controls pair by pair through setTabOrder. A control that is passed over leaves the
// previous one in place, so the chain closes over the gap.
void SetTabChain(const std::vector<Handle>& controls) {
  QWidget* previous = nullptr;
  for (Handle control : controls) {
    QWidget* widget = control != 0 ? WidgetOf(control) : nullptr;
    // The mask also lets through Qt::StrongFocus, which contains the TabFocus bit; a click-only
    // policy gives zero here and is passed over.
    if (widget == nullptr || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void SetReadingOrder(const std::vector<Handle>& controls) {
  // Raising a widget moves it to the end of its parent's children, the list
  // that the accessibility tree follows, and repaints it. Each parent's
  // children must end with its controls in this order. Controls that end
  // the list in order already (after the others move away) stay where they
  // are; only those after them are raised, in order.
  std::vector<QWidget*> parents;
  // The map has no order of its own, so the vector beside it remembers the parents as they were
  // first met.
  std::unordered_map<QWidget*, std::vector<QWidget*>> ofParent;
  for (Handle control : controls) {
    QWidget* widget = control != 0 ? WidgetOf(control) : nullptr;
    QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr;
    if (parent == nullptr) continue;
    auto [entry, added] = ofParent.try_emplace(parent);
    if (added) parents.push_back(parent);
    entry->second.push_back(widget);
  }
  for (QWidget* parent : parents) {
    const std::vector<QWidget*>& wanted = ofParent[parent];
    const QObjectList& children = parent->children();
    std::unordered_map<const QObject*, std::size_t> place;
    for (std::size_t k = 0; k < wanted.size(); ++k) place.emplace(wanted[k], k);
    // The longest start of the wanted order that the children end with once
    // the rest of the wanted order has gone to the end.
    std::size_t kept = wanted.size();
    // Tries the longest start first and shortens it until it fits. With children X, A, C, B and
    // the wanted order A, B, C, three fail because B is last, not C. With two, C counts as raised
    // and is skipped, B and A match, and only C needs raising. If nothing fits, kept reaches 0 and
    // all of them are raised.
    for (; kept > 0; --kept) {
      const auto raised = [&](const QObject* child) {
        const auto found = place.find(child);
        return found != place.end() && found->second >= kept;
      };
      std::size_t matched = kept;
      for (auto child = children.rbegin(); child != children.rend() && matched > 0; ++child) {
        if (raised(*child)) continue;
        if (*child != wanted[matched - 1]) break;
        --matched;
      }
      if (matched == 0) break;
    }
    // Raising reorders the very list that children refers to, so it waits until the scan over that
    // list is done.
    for (std::size_t k = kept; k < wanted.size(); ++k) wanted[k]->raise();
  }
}

void SetAccessibleName(Handle control, std::string_view name) {
  // While a rebuild keeps the control, the name is held in its Kept entry and reaches the widget
  // in FinishKeeping.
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
  // Whatever matched none of the tests ends here, a push button as well as a plain container.
  return ControlKind::Container;
}

std::string AccessibleNameOf(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (!widget) return {};
  // Reads the widget itself, so a name still held for a kept control does not show here until
  // FinishKeeping has run.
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
    // The focus may sit on an inner part that is no control of its own, such as a panel's tab row;
    // the climb then goes on to the nearest parent with a handle.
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
    // Counts the call itself, even when the control has the focus already.
    ++FocusGiven();
    widget->setFocus(Qt::OtherFocusReason);
  }
}

// The focus chain is a ring, so the walk ends when it comes back to the starting widget; if
// nothing on the way qualifies, the focus stays put and the count is unchanged.
void FocusNextAfter(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  QWidget* window = widget->window();
  for (QWidget* next = widget->nextInFocusChain(); next != nullptr && next != widget;
       next = next->nextInFocusChain()) {
    // Visibility is asked relative to the window, so controls on a hidden tab page are left out,
    // while the window itself need not be on screen yet.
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
  // The lambda owns a copy of the name, since the view may not outlive this call, and looks the
  // control up at each press, so a rebuilt control is found under its new handle. This path does
  // not add to FocusGivenCount.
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
  // Widgets without a name have an empty objectName, so an empty request would match one of those.
  if (name.empty()) return 0;
  const QString wanted = ToQt(name);
  // The map is unordered: if two live controls shared a name, which one is returned would be
  // unspecified, so names need to be unique.
  for (const auto& [handle, widget] : Toolkit().controls) {
    if (widget && widget->objectName() == wanted) return handle;
  }
  return 0;
}

}  // namespace routelark::ui
