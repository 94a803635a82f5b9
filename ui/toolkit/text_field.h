// SPDX-License-Identifier: Apache-2.0
// The toolkit's text field: a line edit that holds any length of text and
// edits exactly what the user edits.
//
// Qt lays out and shapes the whole text of a line edit on every change and
// paint, which for megabytes of text takes seconds and gigabytes. A field
// whose text is longer than kLongText therefore hands the line edit only a
// stretch of it around the cursor and moves that stretch along as the cursor
// nears either end; Home, End, select-all, the extended selections to either
// end, cut, copy, paste and delete, from the keyboard or the field's menu,
// act on the whole text. The line edit's undo history starts afresh when the
// stretch moves.
//
// A digits-only field refuses what would bring in any other character: a
// typed, pasted or dropped text that is not all digits. Digits are taken
// whatever the field holds already, also when a file put letters there; an
// undo may bring back what was there.
#pragma once

#include <QLineEdit>
#include <QString>

namespace routelark::ui::detail {

class TextField : public QLineEdit {
 public:
  static constexpr qsizetype kLongText = 65536;

  TextField(const QString& text, bool digitsOnly, QWidget* parent);

  // The whole text, and setting it as the program does (no textEdited).
  QString Value() const;
  void SetValue(const QString& text);
  bool DigitsOnly() const { return digitsOnly_; }

  // Whether the change from the text before to the text after brings in
  // only digits (or nothing).
  static bool AddsOnlyDigits(const QString& before, const QString& after);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  class DigitsValidator;

  // Takes an edit of the shown stretch into the whole text.
  void TakeEdit();
  // Holds the whole text, windowed when long, with the cursor there.
  void Place(const QString& whole, qsizetype cursor);
  // Shows the stretch around `cursor` (whole-text positions), with the
  // selection from `anchor` as far as it reaches into the stretch.
  void Show(qsizetype cursor, qsizetype anchor);
  // Moves the stretch along when the cursor nears one of its ends.
  void FollowCursor();
  // The selection in whole-text positions, [begin, end).
  qsizetype SelectionBegin() const;
  qsizetype SelectionEnd() const;
  qsizetype Anchor() const;  // the selection's other end, or the cursor
  bool HasWholeSelection() const { return spanAnchor_ >= 0; }
  // Replaces the selection (whole-text positions) by the text and reports
  // the edit like a typed one.
  void ReplaceSelection(const QString& text);
  void SelectWhole(qsizetype anchor, qsizetype cursor);
  void CopyWhole() const;
  void Cut();
  void Paste();
  void Undo(bool again);  // redo when again
  bool Refuses(const QString& inserted) const;

  bool digitsOnly_;
  QString whole_;  // the whole text when windowed
  bool windowed_ = false;
  qsizetype start_ = 0;  // where the shown stretch begins in the whole text
  QString shown_;        // the line edit's text as last taken in or set
  // A selection reaching past the shown stretch: its anchor and cursor in
  // the whole text; -1 when there is none.
  qsizetype spanAnchor_ = -1;
  qsizetype spanCursor_ = -1;
  bool placing_ = false;    // Show is setting the line edit's text
  bool restoring_ = false;  // an undo or redo is under way
};

}  // namespace routelark::ui::detail
