// SPDX-License-Identifier: Apache-2.0
#include "ui/a11y/combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QWheelEvent>

#include "ui/a11y/read_only_text.h"

namespace routelark::ui {
namespace {

// Name: the accessible name or the label that names the box, else the
// selected item. Value and text: the selected item, read-only. Child: the
// list of items. Pressing opens the list.
class ComboBoxInterface : public QAccessibleWidget, public ReadOnlyText {
 public:
  explicit ComboBoxInterface(ComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Selected();
    if (kind == QAccessible::Name) {
      // The accessible name or a label's for the box, as for other widgets.
      const QString name = QAccessibleWidget::text(kind);
      return name.isEmpty() ? Selected() : name;
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->ListShown();
    state.collapsed = !state.expanded;
    return state;
  }

  // The list of items is the one child, shown or not.
  int childCount() const override { return List() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? List() : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && List() && child->object() == Box()->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      Box()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

  QString Whole() const override { return Selected(); }

 private:
  ComboBox* Box() const { return static_cast<ComboBox*>(widget()); }
  QString Selected() const { return Box()->currentIndex() < 0 ? QString() : Box()->currentText(); }
  QAccessibleInterface* List() const {
    return Box()->view() ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
  }
};

QAccessibleInterface* ComboBoxInterfaceFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(ComboBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<ComboBox*>(object);
  return box ? new ComboBoxInterface(box) : nullptr;
}

// Focus that the user gave: a click, Tab or Shift+Tab, a mnemonic.
bool GivenByUser(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
         reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// The box's own list or another window takes the focus only for a moment.
bool LostForGood(Qt::FocusReason reason) {
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(ComboBoxInterfaceFactory);
    return true;
  }();
  (void)installed;
  setFocusPolicy(Qt::StrongFocus);  // the wheel gives it no focus either
  connect(this, &QComboBox::currentIndexChanged, this, [this] { AnnounceSelection(); });
}

// The item, as the text of the box, replaces the one read out before.
void ComboBox::AnnounceSelection() {
  const QString selected = currentIndex() < 0 ? QString() : currentText();
  TellTextReplaced(this, std::exchange(announced_, selected), selected);
}

void ComboBox::focusInEvent(QFocusEvent* event) {
  if (GivenByUser(event->reason())) takesWheel_ = true;
  QComboBox::focusInEvent(event);
}

bool ComboBox::ListShown() const {
  const auto* list = findChild<QAbstractItemView*>();
  return list != nullptr && list->isVisible();
}

void ComboBox::focusOutEvent(QFocusEvent* event) {
  // While the box's own list is open the focus is only on loan to it.
  if (LostForGood(event->reason()) && !ListShown()) takesWheel_ = false;
  QComboBox::focusOutEvent(event);
}

// A click counts also on a box that has the focus already.
void ComboBox::mousePressEvent(QMouseEvent* event) {
  takesWheel_ = true;
  QComboBox::mousePressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event) {
  if (hasFocus() && takesWheel_) {
    QComboBox::wheelEvent(event);
  } else {
    event->ignore();  // for what holds it, to scroll
  }
}

}  // namespace routelark::ui
