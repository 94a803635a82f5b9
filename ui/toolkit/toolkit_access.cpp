// Accessible names and descriptions of controls, and finding and giving the
// keyboard focus by control, so that a rebuilt form can keep it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QUrl>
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

// A freed or unknown handle gives None. The casts name each kind in turn and whatever is left
// counts as Container, so a kind that callers must tell apart needs its own test before the last
// line.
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
  // A name that was set explicitly wins over the caption.
  if (!widget->accessibleName().isEmpty()) return FromQt(widget->accessibleName());
  // Only captions stand in for a missing name. GetText on a text field or combo box would give its
  // current value, which says what it holds and not what it is, so those answer "".
  const bool captioned = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget);
  return captioned ? GetText(control) : std::string();
}

bool OpenInBrowser(std::string_view path) {
  // The path is in the file system's encoding, so it is decoded by QFile and not as Latin-1
  // through ToQt.
  return QDesktopServices::openUrl(
      QUrl::fromLocalFile(QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())))));
}

Handle FocusedControl() {
  QWidget* window = Toolkit().window.data();
  if (!window) return 0;
  // The window's own focus widget: it stays while a menu, a dialog or a tool
  // window is in front.
  for (QWidget* widget = window->focusWidget(); widget && widget != window;
       widget = widget->parentWidget()) {
    // The focus can sit on a part of a control that has no handle itself, such as a panel's tab
    // bar, so the nearest ancestor with a handle answers for it.
    if (const Handle handle = HandleOf(widget)) return handle;
  }
  return 0;
}

void FocusControl(Handle control) {
  if (QWidget* widget = WidgetOf(control)) widget->setFocus(Qt::OtherFocusReason);
}

std::string NameOf(Handle control) {
  QWidget* widget = WidgetOf(control);
  return widget ? FromQt(widget->objectName()) : std::string();
}

Handle ControlNamed(std::string_view name) {
  // Widgets without a name have an empty objectName, so an empty name would match the first of
  // those.
  if (name.empty()) return 0;
  const QString wanted = ToQt(name);
  for (const auto& [handle, widget] : Toolkit().controls) {
    // An entry's widget may already be gone while the entry is still in the table. If several
    // controls share the name, the first one met is returned.
    if (widget && widget->objectName() == wanted) return handle;
  }
  return 0;
}

}  // namespace routelark::ui
