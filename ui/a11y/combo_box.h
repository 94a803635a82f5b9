// The program's drop-down list: a QComboBox that a screen reader names by
// its accessible name (Qt on Linux would name it by its selected item) and
// that takes the mouse wheel only while it has the focus, so a wheel turned
// over the form never picks an item by the way.
#pragma once

#include <QComboBox>

namespace routelark::ui {

class ComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ComboBox(QWidget* parent = nullptr);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace routelark::ui
