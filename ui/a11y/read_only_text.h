// SPDX-License-Identifier: Apache-2.0
// The text interface of a control whose text a screen reader may read but
// not edit, caret or select: the selected item of a drop-down, a line that
// tells an outcome.
#pragma once

#include <QAccessible>
#include <algorithm>

namespace routelark::ui {

class ReadOnlyText : public QAccessibleTextInterface {
 public:
  // The whole text.
  virtual QString Whole() const = 0;

  QString text(int startOffset, int endOffset) const override {
    const QString all = Whole();
    const int start = std::clamp(startOffset, 0, int(all.size()));
    const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return int(Whole().size()); }
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }
};

// Tells a screen reader that the control's text went from one to the
// other, as a text that was replaced; nothing when they are the same.
inline void TellTextReplaced(QObject* control, const QString& before, const QString& after) {
  if (before == after || !QAccessible::isActive()) return;
  QAccessibleTextUpdateEvent event(control, 0, before, after);
  QAccessible::updateAccessibility(&event);
}

}  // namespace routelark::ui
