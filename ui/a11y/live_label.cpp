// SPDX-License-Identifier: Apache-2.0
#include "ui/a11y/live_label.h"

#include <QAccessibleWidget>

#include "ui/a11y/read_only_text.h"

namespace routelark::ui {
namespace {

// Name: the accessible name, else the text; the text also as text.
class LiveLabelInterface : public QAccessibleWidget, public ReadOnlyText {
 public:
  // The StatusBar role is what makes assistive software treat the label as a status line and not
  // as plain static text.
  explicit LiveLabelInterface(LiveLabel* label)
      : QAccessibleWidget(label, QAccessible::StatusBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: ReadOnlyText is the second base, so its address differs from that of the
    // widget interface, and a bare this would hand Qt a wrong pointer.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    const QString own = QAccessibleWidget::text(kind);
    return kind == QAccessible::Name && own.isEmpty() ? Whole() : own;
  }

  QString Whole() const override { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* LiveLabelInterfaceFactory(const QString& className, QObject* object) {
  // Qt may ask with the name of a base class too; null lets it go on to the next factory.
  if (className != QLatin1String(LiveLabel::staticMetaObject.className())) return nullptr;
  auto* label = qobject_cast<LiveLabel*>(object);
  return label ? new LiveLabelInterface(label) : nullptr;
}

}  // namespace

LiveLabel::LiveLabel(QWidget* parent) : QLabel(parent) {
  // A static local is initialized once, so many labels install one factory.
  static const bool installed = [] {
    QAccessible::installFactory(LiveLabelInterfaceFactory);
    return true;
  }();
  (void)installed;
  setTextFormat(Qt::PlainText);
}

void LiveLabel::SetLiveText(const QString& text) {
  // Read before setText overwrites it, because the event carries both texts.
  const QString before = this->text();
  setText(text);
  TellTextReplaced(this, before, text);
}

}  // namespace routelark::ui
