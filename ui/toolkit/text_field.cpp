// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/text_field.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>
#include <algorithm>
#include <climits>
#include <functional>

namespace routelark::ui::detail {
namespace {

// The stretch a long text shows, and how near its ends the cursor may come
// before it moves along. A few thousand characters lay out in milliseconds
// and hold far more than a field is wide.
constexpr qsizetype kStretch = 16384;
constexpr qsizetype kMargin = kStretch / 4;
// Show puts the cursor mid-stretch, at 8192 unless the text's ends prevent it. That is outside
// both margins of 4096, so FollowCursor doesn't move the stretch again at once.
static_assert(kStretch < TextField::kLongText && 2 * kMargin < kStretch);

// ASCII digits alone; QChar::isDigit would let in the decimal digits of other scripts.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(const QString& text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// A shortcut's modifier arrives first as a key press of its own; keyPressEvent uses this to keep a
// whole-text selection through the Ctrl of Ctrl+C.
bool IsModifierKey(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return true;
    default:
      return false;
  }
}

bool IsTyping(const QKeyEvent* event) {
  const QString text = event->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

template <std::size_t N>
bool MatchesAny(QKeyEvent* event, const QKeySequence::StandardKey (&keys)[N]) {
  return std::any_of(std::begin(keys), std::end(keys),
                     [event](auto key) { return event->matches(key); });
}

constexpr QKeySequence::StandardKey kToStart[] = {QKeySequence::MoveToStartOfLine,
                                                  QKeySequence::MoveToStartOfBlock,
                                                  QKeySequence::MoveToStartOfDocument};
constexpr QKeySequence::StandardKey kToEnd[] = {QKeySequence::MoveToEndOfLine,
                                                QKeySequence::MoveToEndOfBlock,
                                                QKeySequence::MoveToEndOfDocument};
constexpr QKeySequence::StandardKey kSelectToStart[] = {QKeySequence::SelectStartOfLine,
                                                        QKeySequence::SelectStartOfBlock,
                                                        QKeySequence::SelectStartOfDocument};
constexpr QKeySequence::StandardKey kSelectToEnd[] = {QKeySequence::SelectEndOfLine,
                                                      QKeySequence::SelectEndOfBlock,
                                                      QKeySequence::SelectEndOfDocument};
constexpr QKeySequence::StandardKey kDeletes[] = {
    QKeySequence::Delete,          QKeySequence::Backspace,       QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine};

}  // namespace

// Judges each change against the text before it. QLineEdit takes back a
// refused change only while the text before it was accepted, so every change
// that stands is accepted: the program's own texts and undo included.
class TextField::DigitsValidator : public QValidator {
 public:
  explicit DigitsValidator(TextField* field) : QValidator(field), field_(field) {}
  State validate(QString& input, int&) const override {
    // Text set by Place or Show, or brought back by an undo, may hold letters; refused, it would
    // be taken back by the line edit.
    if (field_->placing_ || field_->restoring_) return Acceptable;
    // shown_ still holds the text before the edit: TakeEdit updates it on textEdited, which comes
    // after validation.
    return AddsOnlyDigits(field_->shown_, input) ? Acceptable : Invalid;
  }

 private:
  TextField* field_;
};

TextField::TextField(const QString& text, bool digitsOnly, QWidget* parent)
    : QLineEdit(parent), digitsOnly_(digitsOnly) {
  // Qt's default limit is 32767 characters, while texts up to kLongText go to the line edit
  // entire.
  setMaxLength(INT_MAX);  // never cut a text short
  if (digitsOnly) setValidator(new DigitsValidator(this));
  connect(this, &QLineEdit::textEdited, this, [this] { TakeEdit(); });
  // After the edit or move that changed it has finished.
  connect(
      this, &QLineEdit::cursorPositionChanged, this, [this] { FollowCursor(); },
      Qt::QueuedConnection);
  SetValue(text);
}

// Strips the common start and end and judges what is left of `after`. "a14" to "a154" has prefix
// "a1" and suffix "4", leaving "5": true. "a14" to "ab14" leaves "b": false.
bool TextField::AddsOnlyDigits(const QString& before, const QString& after) {
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  qsizetype suffix = 0;
  // The prefix comes off the limit so that no character counts twice: "11" to "111" has prefix 2,
  // suffix 0 and leaves one "1".
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  return AllDigits(after.mid(prefix, after.size() - prefix - suffix));
}

QString TextField::Value() const { return windowed_ ? whole_ : text(); }

void TextField::SetValue(const QString& text) { Place(text, text.size()); }

// Length alone picks the mode: 65536 characters go to the line edit entire, 65537 are windowed.
// setText clears the undo history, so undo doesn't reach back past this call.
void TextField::Place(const QString& whole, qsizetype cursor) {
  spanAnchor_ = spanCursor_ = -1;
  if (whole.size() > kLongText) {
    windowed_ = true;
    whole_ = whole;
    Show(cursor, cursor);
    return;
  }
  windowed_ = false;
  whole_.clear();
  start_ = 0;
  shown_ = whole;
  placing_ = true;
  setText(whole);
  setCursorPosition(int(cursor));
  placing_ = false;
}

void TextField::Show(qsizetype cursor, qsizetype anchor) {
  const qsizetype size = whole_.size();
  // Centres the stretch on the cursor, held inside the text. With 100000 characters, cursor 50000
  // gives start 41808 and cursor 100000 gives 83616, the last full stretch; a text shorter than a
  // stretch gives 0.
  start_ = std::clamp<qsizetype>(cursor - kStretch / 2, 0, std::max<qsizetype>(0, size - kStretch));
  shown_ = whole_.mid(start_, kStretch);
  const qsizetype end = start_ + shown_.size();
  placing_ = true;
  setText(shown_);
  const int at = int(cursor - start_);
  // The line edit can't select beyond its own text, so an anchor outside is pulled to the
  // stretch's edge; spanAnchor_ keeps the true one.
  const int from = int(std::clamp(anchor, start_, end) - start_);
  if (from != at) {
    setSelection(from, at - from);
  } else {
    setCursorPosition(at);
  }
  placing_ = false;
  // The cursor lies within the stretch by construction, so the anchor decides. Select-all over
  // 100000 characters selects 0 to 16384 in the field, while the span records anchor 0 and cursor
  // 100000.
  const bool reachesPast = anchor < start_ || anchor > end;
  spanAnchor_ = reachesPast ? anchor : -1;
  spanCursor_ = reachesPast ? cursor : -1;
}

void TextField::TakeEdit() {
  if (placing_) return;
  const QString now = text();
  // shown_ must still have its old size here, the length of the piece replaced: typing one
  // character into a stretch of 16384 at 41808 puts 16385 characters in place of 41808 to 58192.
  if (windowed_) whole_.replace(start_, shown_.size(), now);
  shown_ = now;
  spanAnchor_ = spanCursor_ = -1;
  // A paste may make a short text long.
  if (!windowed_ && now.size() > kLongText) {
    const int cursor = cursorPosition();
    windowed_ = true;
    whole_ = now;
    Show(cursor, cursor);
  }
}

void TextField::FollowCursor() {
  if (!windowed_ || placing_ || HasWholeSelection()) return;
  const qsizetype at = cursorPosition();
  // Show clears the undo history, so the stretch moves just when more text lies on that side: a
  // stretch of 16384 moves for a cursor below 4096 or above 12288, but one beginning at 0 stays
  // for the former.
  const bool nearStart = at < kMargin && start_ > 0;
  const bool nearEnd = at > shown_.size() - kMargin && start_ + shown_.size() < whole_.size();
  // Anchor() reads start_ and is evaluated before Show changes it; passing it on keeps a selection
  // through the move.
  if (nearStart || nearEnd) Show(start_ + at, Anchor());
}

qsizetype TextField::SelectionBegin() const {
  if (HasWholeSelection()) return std::min(spanAnchor_, spanCursor_);
  // Without a selection both ends are the cursor, an empty range; selectionStart() would give -1.
  return start_ + (hasSelectedText() ? selectionStart() : cursorPosition());
}

qsizetype TextField::SelectionEnd() const {
  if (HasWholeSelection()) return std::max(spanAnchor_, spanCursor_);
  return start_ + (hasSelectedText() ? selectionEnd() : cursorPosition());
}

qsizetype TextField::Anchor() const {
  if (HasWholeSelection()) return spanAnchor_;
  if (!hasSelectedText()) return start_ + cursorPosition();
  // QLineEdit tells the selection's ends and the cursor, not the anchor, which is the end where
  // the cursor is not: 5 to 9 selected with the cursor at 5 gives 9.
  return start_ + (cursorPosition() == selectionStart() ? selectionEnd() : selectionStart());
}

void TextField::ReplaceSelection(const QString& text) {
  if (!HasWholeSelection()) {
    insert(text);  // the line edit's own edit, which its undo history keeps
    return;
  }
  const qsizetype begin = SelectionBegin();
  QString whole = Value();
  whole.replace(begin, SelectionEnd() - begin, text);
  // Place drops the span, so both ends are read before it. It may also end the windowing: "7"
  // typed over a long text selected entire leaves a short one.
  Place(whole, begin + text.size());
  // setText doesn't emit textEdited, so the edit is reported here. Listeners receive the field's
  // text, which when windowed is the stretch; Value() has the whole. TakeEdit runs too and puts
  // the same stretch over itself.
  emit textEdited(this->text());
}

void TextField::SelectWhole(qsizetype anchor, qsizetype cursor) {
  if (windowed_) {
    // The stretch goes to the cursor's end, so select-all shows the end of the text.
    Show(cursor, anchor);
  } else {
    setSelection(int(anchor), int(cursor - anchor));
  }
}

void TextField::CopyWhole() const {
  const qsizetype begin = SelectionBegin();
  if (SelectionEnd() > begin)
    QGuiApplication::clipboard()->setText(Value().mid(begin, SelectionEnd() - begin));
}

void TextField::Cut() {
  CopyWhole();
  ReplaceSelection({});
}

// Asked before ReplaceSelection because the validator can't refuse there: replacing a whole-text
// selection goes through Place, and the validator accepts while placing_ is set.
bool TextField::Refuses(const QString& inserted) const {
  return digitsOnly_ && !AllDigits(inserted);
}

void TextField::Paste() {
  const QString text = QGuiApplication::clipboard()->text();
  // Refused as one piece: "12 34" puts in nothing, not 1234.
  if (!Refuses(text)) ReplaceSelection(text);
}

void TextField::Undo(bool again) {
  restoring_ = true;
  if (again) {
    redo();
  } else {
    undo();
  }
  restoring_ = false;
}

void TextField::keyPressEvent(QKeyEvent* event) {
  // The line edit knows just the stretch, so its own handling of these keys would stop at the
  // stretch's ends.
  if (windowed_) {
    const qsizetype size = whole_.size();
    if (event->matches(QKeySequence::SelectAll)) return SelectWhole(0, size);
    if (MatchesAny(event, kToStart)) return Place(whole_, 0);
    if (MatchesAny(event, kToEnd)) return Place(whole_, size);
    if (MatchesAny(event, kSelectToStart)) return SelectWhole(Anchor(), 0);
    if (MatchesAny(event, kSelectToEnd)) return SelectWhole(Anchor(), size);
  }
  if (HasWholeSelection() && !IsModifierKey(event)) {
    if (event->matches(QKeySequence::Copy)) return CopyWhole();
    if (event->matches(QKeySequence::Cut)) return Cut();
    if (event->matches(QKeySequence::Paste)) return Paste();
    if (MatchesAny(event, kDeletes)) return ReplaceSelection({});
    if (IsTyping(event)) {
      if (!Refuses(event->text())) ReplaceSelection(event->text());
      return;
    }
    // Anything else works on the part of the selection that is shown.
    spanAnchor_ = spanCursor_ = -1;
  }
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    // Taken out of the line edit's own key handling so that restoring_ is set and letters may come
    // back.
    Undo(event->matches(QKeySequence::Redo));
  } else {
    QLineEdit::keyPressEvent(event);
  }
  FollowCursor();
}

// Where the window has Undo and Redo of its own, their keys are the
// window's: they take back whole steps of the form, this field's typing
// included. Without such shortcuts the keys reach the field itself.
bool TextField::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
      // This event asks whether the field wants the key for itself. Ignored, the key goes on to
      // the shortcuts; QLineEdit would accept it, and the window's shortcut would not fire.
      key->ignore();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TextField::mousePressEvent(QMouseEvent* event) {
  spanAnchor_ = spanCursor_ = -1;
  QLineEdit::mousePressEvent(event);
}

// The line edit's own menu, with each entry acting on the whole text.
void TextField::contextMenuEvent(QContextMenuEvent* event) {
  struct Entry {
    const char* name;  // empty: a separator
    const char* text;
    QKeySequence::StandardKey key;
    bool enabled;
    std::function<void()> act;
  };
  const bool selected = HasWholeSelection() || hasSelectedText();
  const bool editable = !isReadOnly();
  const Entry entries[] = {
      {"edit-undo", QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), QKeySequence::Undo,
       editable && isUndoAvailable(), [this] { Undo(false); }},
      {"edit-redo", QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), QKeySequence::Redo,
       editable && isRedoAvailable(), [this] { Undo(true); }},
      {"", "", QKeySequence::UnknownKey, false, {}},
      {"edit-cut", QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), QKeySequence::Cut, editable && selected,
       [this] { Cut(); }},
      {"edit-copy", QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), QKeySequence::Copy, selected,
       [this] { CopyWhole(); }},
      {"edit-paste", QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), QKeySequence::Paste,
       editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { Paste(); }},
      {"edit-delete", QT_TRANSLATE_NOOP("QLineEdit", "Delete"), QKeySequence::UnknownKey,
       editable && selected, [this] { ReplaceSelection({}); }},
      {"", "", QKeySequence::UnknownKey, false, {}},
      {"select-all", QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QKeySequence::SelectAll,
       !Value().isEmpty(), [this] { SelectWhole(0, Value().size()); }},
  };
  // On the heap because popup() returns while the menu is still open; WA_DeleteOnClose frees it
  // afterwards.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const Entry& entry : entries) {
    if (!*entry.name) {
      menu->addSeparator();
      continue;
    }
    QString text = QLineEdit::tr(entry.text);
    if (entry.key != QKeySequence::UnknownKey) {
      // After a tab, the menu shows this in its shortcut column. It is text alone: the action gets
      // no shortcut of its own.
      text += '\t' + QKeySequence(entry.key).toString(QKeySequence::NativeText);
    }
    QAction* action = menu->addAction(text);
    action->setObjectName(entry.name);
    action->setEnabled(entry.enabled);
    // The connection copies the function, which so outlives the local array; with the field as
    // context, it ends when the field is destroyed.
    connect(action, &QAction::triggered, this, entry.act);
  }
  menu->popup(event->globalPos());
}

}  // namespace routelark::ui::detail
