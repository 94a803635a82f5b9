// SPDX-License-Identifier: Apache-2.0
// What a screen reader finds in a window: its accessibility tree walked
// through QAccessible, as the platform's bridge walks it.
#pragma once

#include <QAccessible>
#include <QString>
#include <string>
#include <vector>

namespace routelark::ui::testing {

struct AccessibleControl {
  QAccessible::Role role;
  QString name;
  QString description;
  QString value;
  std::string object;  // the object name, for messages
};

// The roles of controls a user can work; each needs a name.
inline bool IsInteractive(QAccessible::Role role) {
  switch (role) {
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PushButton:
    case QAccessible::PageTab:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
      return true;
    default:
      return false;
  }
}

// The interactive controls shown below the interface, depth first; what is
// hidden (pages of other tabs, closed popups) is passed over with all it holds.
inline void CollectControls(QAccessibleInterface* node, std::vector<AccessibleControl>& found) {
  if (!node) return;
  for (int k = 0; k < node->childCount(); ++k) {
    QAccessibleInterface* child = node->child(k);
    if (!child || child->state().invisible) continue;
    if (IsInteractive(child->role())) {
      found.push_back(
          {child->role(), child->text(QAccessible::Name), child->text(QAccessible::Description),
           child->text(QAccessible::Value),
           child->object() ? child->object()->objectName().toStdString() : std::string()});
    }
    CollectControls(child, found);
  }
}

inline std::vector<AccessibleControl> ShownControls(QObject* window) {
  std::vector<AccessibleControl> found;
  CollectControls(QAccessible::queryAccessibleInterface(window), found);
  return found;
}

// The controls without a name that says what they are: none at all, or only
// their current value (a combo box's selected item). Empty when all are named.
inline std::string Unnamed(const std::vector<AccessibleControl>& controls) {
  std::string unnamed;
  for (const AccessibleControl& control : controls) {
    if (control.name.trimmed().isEmpty() ||
        (control.role == QAccessible::ComboBox && control.name == control.value)) {
      unnamed += " [role " + std::to_string(int(control.role)) + " \"" +
                 control.name.toStdString() + "\" " + control.object + "]";
    }
  }
  return unnamed;
}

// Names that two controls of one role share: they cannot be told apart.
inline std::string SharedNames(const std::vector<AccessibleControl>& controls) {
  std::string shared;
  for (std::size_t a = 0; a < controls.size(); ++a) {
    for (std::size_t b = a + 1; b < controls.size(); ++b) {
      if (controls[a].role == controls[b].role && controls[a].name == controls[b].name) {
        shared += " \"" + controls[a].name.toStdString() + "\" (" + controls[a].object + ", " +
                  controls[b].object + ")";
      }
    }
  }
  return shared;
}

}  // namespace routelark::ui::testing
