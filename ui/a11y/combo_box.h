// SPDX-License-Identifier: Apache-2.0
// The program's drop-down list: a QComboBox that a screen reader names by
// its accessible name (Qt on Linux would name it by its selected item) and
// that still reads out the selected item as the box's value and text, tells
// when it changes, and offers the list of items as the box's child. The
// mouse wheel picks an item only once the user has clicked or tabbed into
// the box since it last lost the focus, so a wheel turned over the form
// never picks an item by the way, not even over the box that holds the
// focus when the window opens or when a dialog gives it back.
#pragma once

#include <QComboBox>

namespace routelark::ui {

class ComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ComboBox(QWidget* parent = nullptr);

  // Whether the wheel picks items now.
  bool TakesWheel() const { return takesWheel_; }
  // Whether the list of items is open. Asking view() would make the list
  // and its popup, which a box does only once it is first opened.
  bool ListShown() const;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void AnnounceSelection();

  bool takesWheel_ = false;
  QString announced_;  // the selected item a screen reader was last told of
};

}  // namespace routelark::ui
