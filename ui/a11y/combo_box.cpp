#include "ui/a11y/combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWheelEvent>

namespace routelark::ui {
namespace {

// Name: the accessible name or the label that names the box, else the
// selected item; value: the selected
// item. Pressing opens the list.
class ComboBoxInterface : public QAccessibleWidget {
 public:
  explicit ComboBoxInterface(ComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    const auto* box = static_cast<const QComboBox*>(widget());
    if (kind == QAccessible::Value) return box->currentText();
    if (kind == QAccessible::Name) {
      // The accessible name or a label's for the box, as for other widgets.
      const QString name = QAccessibleWidget::text(kind);
      return name.isEmpty() ? box->currentText() : name;
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const auto* box = static_cast<const QComboBox*>(widget());
    state.expandable = true;
    state.expanded = box->view() && box->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      static_cast<QComboBox*>(widget())->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }
};

QAccessibleInterface* ComboBoxInterfaceFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(ComboBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<ComboBox*>(object);
  return box ? new ComboBoxInterface(box) : nullptr;
}

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(ComboBoxInterfaceFactory);
    return true;
  }();
  (void)installed;
  setFocusPolicy(Qt::StrongFocus);  // the wheel gives it no focus either
}

void ComboBox::wheelEvent(QWheelEvent* event) {
  if (hasFocus()) {
    QComboBox::wheelEvent(event);
  } else {
    event->ignore();  // for what holds it, to scroll
  }
}

}  // namespace routelark::ui
