// SPDX-License-Identifier: Apache-2.0
// Rebuilding in place: the controls an earlier build made, given what a new
// build asks of them, and the tabs of a panel reconciled page by page.
#include "ui/toolkit/toolkit_keep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVariant>
#include <algorithm>

#include "ui/a11y/combo_box.h"
#include "ui/toolkit/tab_panel.h"
#include "ui/toolkit/text_field.h"
#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui {
namespace {

using detail::Literal;
using detail::Toolkit;
using detail::ToQt;

// The kept control as a T when it stands where new controls land now.
template <typename T>
T* Reusable(Handle kept) {
  // A control of another type, or one that sits on another parent than the currently open one,
  // yields null, and the Keep functions then free it and create a new one.
  QWidget* widget = WidgetOf(kept);
  auto* typed = dynamic_cast<T*>(widget);
  return typed != nullptr && widget->parentWidget() == detail::OpenParent() ? typed : nullptr;
}

// From now until FinishKeeping the control answers as a new one would; its
// place is kept as designed and scaled to the form's zoom, as Register does.
Handle Hold(Handle kept, int x, int y, int w, int h) {
  // The fresh entry starts enabled and with empty tool tip, accessible name and description. What
  // an earlier build had set and the new one does not repeat is therefore reset by FinishKeeping.
  // Holding the same control again starts over.
  auto& tk = Toolkit();
  tk.designed.insert_or_assign(kept, QRect(x, y, w, h));
  detail::ToolkitState::Kept fresh;
  fresh.geometry = detail::ScaledRect(QRect(x, y, w, h));
  tk.kept.insert_or_assign(kept, std::move(fresh));
  return kept;
}

}  // namespace

Handle KeepLabel(Handle kept, int x, int y, int w, int h, std::string_view text) {
  auto* label = Reusable<QLabel>(kept);
  if (label == nullptr) {
    Free(kept);
    return CreateLabel(x, y, w, h, text);
  }
  label->setText(ToQt(text));  // QLabel changes nothing for the same text
  return Hold(kept, x, y, w, h);
}

Handle KeepCheckBox(Handle kept, int x, int y, int w, int h, std::string_view text, bool checked) {
  auto* box = Reusable<QCheckBox>(kept);
  if (box == nullptr) {
    Free(kept);
    return CreateCheckBox(x, y, w, h, text, checked);
  }
  // The widget holds the caption with its ampersands doubled, so the comparison uses that form
  // too: "A & B" is compared as "A && B".
  if (const QString caption = Literal(text); box->text() != caption) box->setText(caption);
  if (box->isChecked() != checked) {
    const QSignalBlocker quiet(box);  // the program's tick, not the user's
    box->setChecked(checked);
  }
  return Hold(kept, x, y, w, h);
}

Handle KeepButton(Handle kept, int x, int y, int w, int h, std::string_view text) {
  auto* button = Reusable<QPushButton>(kept);
  if (button == nullptr) {
    Free(kept);
    return CreateButton(x, y, w, h, text);
  }
  if (const QString caption = Literal(text); button->text() != caption) button->setText(caption);
  return Hold(kept, x, y, w, h);
}

Handle KeepComboBox(Handle kept, int x, int y, int w, int h) {
  // Items and selection are left as they are; SetItems replaces them later if the new list
  // differs.
  if (Reusable<ComboBox>(kept) == nullptr) {
    Free(kept);
    return CreateComboBox(x, y, w, h);
  }
  return Hold(kept, x, y, w, h);
}

Handle KeepTextField(Handle kept, int x, int y, int w, int h, std::string_view text,
                     bool digitsOnly) {
  auto* field = Reusable<detail::TextField>(kept);
  // A field with the other digits-only setting is replaced, not converted.
  if (field == nullptr || field->DigitsOnly() != digitsOnly) {
    Free(kept);
    return CreateTextField(x, y, w, h, text, digitsOnly);
  }
  if (const QString value = ToQt(text); field->Value() != value) field->SetValue(value);
  return Hold(kept, x, y, w, h);
}

void FinishKeeping() {
  // Takes the entries out first and leaves the shared map empty, so a second call does nothing
  // until another control is held. WaitEvent and PollEvent rely on this when they call it at every
  // start.
  auto held = std::move(Toolkit().kept);
  Toolkit().kept.clear();
  for (const auto& [control, kept] : held) {
    QWidget* widget = WidgetOf(control);
    // The control may have been freed after it was held.
    if (widget == nullptr) continue;
    if (widget->geometry() != kept.geometry) widget->setGeometry(kept.geometry);
    if (widget->isEnabled() != kept.enabled) widget->setEnabled(kept.enabled);
    if (widget->toolTip() != kept.toolTip) widget->setToolTip(kept.toolTip);
    if (widget->accessibleName() != kept.accessibleName)
      widget->setAccessibleName(kept.accessibleName);
    if (widget->accessibleDescription() != kept.accessibleDescription)
      widget->setAccessibleDescription(kept.accessibleDescription);
  }
}

void SetItems(Handle combo, const std::vector<std::string>& items) {
  auto* box = qobject_cast<QComboBox*>(WidgetOf(combo));
  if (box == nullptr) return;
  // The count is compared first, which keeps items[k] within range in the loop. An identical list
  // returns early and so leaves the current selection alone.
  bool same = box->count() == int(items.size());
  for (int k = 0; same && k < box->count(); ++k) same = box->itemText(k) == ToQt(items[k]);
  if (same) return;
  QStringList texts;
  texts.reserve(qsizetype(items.size()));
  for (const std::string& item : items) texts.append(ToQt(item));
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItems(texts);
  // Filling an empty combo box makes Qt select its first item; this puts it back to no selection.
  // The caller has to choose an item after a changed list, and the blocker keeps the interim
  // changes from being reported.
  box->setCurrentIndex(-1);
}

// Settles the tabs from left to right: after step k, tabs 0 to k carry the wanted titles. From A,
// B, C to C, A, the first step moves C to the front, the second finds A in place, and B is left
// over for the trailing loop to delete.
void SetTabs(Handle panel, const std::vector<std::string>& titles) {
  auto* tabs = dynamic_cast<detail::TabPanel*>(WidgetOf(panel));
  if (tabs == nullptr) return;
  const QSignalBlocker quiet(tabs);
  const auto wanted = [&titles](const QString& title) {
    return std::find(titles.begin(), titles.end(), detail::FromQt(title)) != titles.end();
  };
  bool freed = false;
  for (int k = 0; k < int(titles.size()); ++k) {
    const QString title = ToQt(titles[std::size_t(k)]);
    // Clears unwanted tabs at this position before looking further, so that a deleted tab lets its
    // right neighbour slide into place without being moved.
    while (k < tabs->count() && !wanted(tabs->tabText(k))) {
      detail::DeleteWidget(tabs->TakePage(k));
      freed = true;
    }
    if (k < tabs->count() && tabs->tabText(k) == title) continue;
    int found = k + 1;
    while (found < tabs->count() && tabs->tabText(found) != title) ++found;
    // A page found further right is moved as the same widget, so its controls and its filled mark
    // survive; a new page starts empty and unfilled.
    QWidget* page = found < tabs->count() ? tabs->TakePage(found) : new QWidget;
    tabs->InsertPage(k, page, title);
  }
  while (tabs->count() > int(titles.size())) {
    detail::DeleteWidget(tabs->TakePage(tabs->count() - 1));
    freed = true;
  }
  // DeleteWidget leaves stale handles behind; one pass after all deletions drops them.
  if (freed) detail::ForgetFreedControls();
  tabs->SettleTabs();
}

bool PageFilled(Handle panel, int index) {
  auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(panel));
  // An index out of range gives a null page, which counts as not filled, as does a page that was
  // never marked.
  const QWidget* page = tabs != nullptr ? tabs->widget(index) : nullptr;
  return page != nullptr && page->property(detail::kFilledPage).toBool();
}

}  // namespace routelark::ui
