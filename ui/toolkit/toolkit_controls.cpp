// SPDX-License-Identifier: Apache-2.0
// The toolkit's controls: creation on the open page, container or window,
// their state and text, and freeing them by handle.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "ui/a11y/combo_box.h"
#include "ui/toolkit/tab_panel.h"
#include "ui/toolkit/text_field.h"
#include "ui/toolkit/toolkit.h"
#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui {
namespace {

using detail::FromLiteral;
using detail::FromQt;
using detail::Literal;
using detail::Toolkit;
using detail::ToQt;

// Enters a new widget in the tables that make it a control: the handle leads to the widget and
// back, and the designed rectangle is kept unscaled while the widget itself gets the scaled one.
Handle Register(QWidget* widget, int x, int y, int w, int h) {
  auto& tk = Toolkit();
  const Handle handle = tk.nextHandle++;
  tk.designed.emplace(handle, QRect(x, y, w, h));
  widget->setGeometry(detail::ScaledRect(QRect(x, y, w, h)));
  // Qt leaves a child hidden when it is added to a parent that is already visible, so each control
  // is shown explicitly.
  widget->show();
  tk.controls.emplace(handle, widget);
  // A new widget can get the address of a deleted one whose entry is still here. Plain emplace
  // would then keep the old handle.
  tk.handles.insert_or_assign(widget, handle);
  return handle;
}

// Null both for a handle that is no longer live and for a control of another type, so callers need
// just this one test.
template <typename T>
T* As(Handle control) {
  return qobject_cast<T*>(WidgetOf(control));
}

}  // namespace

QWidget* detail::OpenParent() {
  auto& tk = Toolkit();
  // The page comes before the container, so a filler that runs while a container is open still
  // puts its controls on its page.
  if (tk.openPage) return tk.openPage;
  if (tk.openContainer) return tk.openContainer;
  return tk.inner;
}

// Controls must be pruned first, since the other tables keep exactly the handles still found
// there. Deleting a parent takes its children along without a call for each; their null pointers
// are what reveals them here.
void detail::ForgetFreedControls() {
  auto& tk = Toolkit();
  std::erase_if(tk.controls, [](const auto& entry) { return entry.second.isNull(); });
  std::erase_if(tk.handles,
                [&tk](const auto& entry) { return !tk.controls.contains(entry.second); });
  std::erase_if(tk.lazyPages,
                [&tk](const auto& entry) { return !tk.controls.contains(entry.first); });
  std::erase_if(tk.kept, [&tk](const auto& entry) { return !tk.controls.contains(entry.first); });
  std::erase_if(tk.designed,
                [&tk](const auto& entry) { return !tk.controls.contains(entry.first); });
  std::erase_if(tk.fitted, [&tk](Handle handle) { return !tk.controls.contains(handle); });
}

// Null means that the widget itself holds the current values. While a record exists, IsEnabled,
// Width and Height answer from it and not from the widget.
detail::ToolkitState::Kept* detail::KeptState(Handle control) {
  auto& kept = Toolkit().kept;
  if (kept.empty()) return nullptr;
  const auto found = kept.find(control);
  return found == kept.end() ? nullptr : &found->second;
}

// --- Controls ---------------------------------------------------------------

Handle CreateLabel(int x, int y, int w, int h, std::string_view text) {
  auto* label = new QLabel(ToQt(text), detail::OpenParent());
  // By default a label guesses the format, and text that looks like markup would be rendered as
  // such.
  label->setTextFormat(Qt::PlainText);
  return Register(label, x, y, w, h);
}

Handle CreateCheckBox(int x, int y, int w, int h, std::string_view text, bool checked) {
  // Qt reads "&" in a button's text as a mnemonic mark, so the caption goes through Literal, and
  // GetText turns it back with FromLiteral.
  auto* box = new QCheckBox(Literal(text), detail::OpenParent());
  // Set before the signal is connected, so the initial tick queues no event.
  box->setChecked(checked);
  // Every tick the user gives, by a click, Space or a screen reader's toggle
  // action (which toggles without a click); the program's own are silenced.
  QObject::connect(box, &QCheckBox::toggled,
                   [box] { detail::QueueControlEvent(box, ControlEventType::Changed); });
  return Register(box, x, y, w, h);
}

Handle CreateComboBox(int x, int y, int w, int h) {
  auto* combo = new ComboBox(detail::OpenParent());
  combo->setEditable(false);
  // Qt emits activated for a user's pick even when the same item is picked again, so a Changed
  // event does not prove that the index differs.
  QObject::connect(combo, &QComboBox::activated,
                   [combo] { detail::QueueControlEvent(combo, ControlEventType::Changed); });
  return Register(combo, x, y, w, h);
}

Handle CreateTextField(int x, int y, int w, int h, std::string_view text, bool digitsOnly) {
  auto* field = new detail::TextField(ToQt(text), digitsOnly, detail::OpenParent());
  // Unlike textChanged, textEdited is not emitted when the program sets the text.
  QObject::connect(field, &QLineEdit::textEdited,
                   [field] { detail::QueueControlEvent(field, ControlEventType::Changed); });
  detail::WatchTextField(field);
  return Register(field, x, y, w, h);
}

Handle CreateButton(int x, int y, int w, int h, std::string_view text) {
  auto* button = new QPushButton(Literal(text), detail::OpenParent());
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked,
                   [button] { detail::QueueControlEvent(button, ControlEventType::Changed); });
  return Register(button, x, y, w, h);
}

Handle CreateContainer(int x, int y, int w, int h) {
  auto* frame = new QFrame(detail::OpenParent());
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(2);
  const Handle handle = Register(frame, x, y, w, h);
  // Set only now, because the frame's own parent was taken from whatever was open before.
  Toolkit().openContainer = frame;
  return handle;
}

// There is one open container and no stack: after a container made inside another is closed, new
// controls go to the open page or the window, not to the outer container.
void CloseContainer() { Toolkit().openContainer = nullptr; }

Handle CreateTabPanel(int x, int y, int w, int h) {
  auto* panel = new detail::TabPanel(detail::OpenParent());
  QObject::connect(panel, &QTabWidget::currentChanged, [panel] {
    // The page is filled before the event is queued, so its controls exist when the form handles
    // the switch. The handle is looked up at each signal because the panel has none yet when this
    // is connected.
    detail::FillSelectedPage(HandleOf(panel));
    // Qt hands the focus from the page that went to a control of the page
    // that came, picked by what that page held last; the tab row takes it
    // instead, the same every time.
    QWidget* focused = panel->window()->focusWidget();
    // Focus that is outside the panel, or already on the tab row, stays where it is.
    if (focused != nullptr && focused != panel->tabBar() && panel->isAncestorOf(focused))
      panel->setFocus(Qt::OtherFocusReason);
    detail::QueueControlEvent(panel, ControlEventType::Changed);
  });
  return Register(panel, x, y, w, h);
}

void AppendItem(Handle control, std::string_view text) {
  if (auto* combo = As<QComboBox>(control)) {
    // Appending never selects: a list without a selection keeps none.
    const QSignalBlocker quiet(combo);
    // Qt selects the first item added to an empty list: the index goes from -1 to 0 inside
    // addItem, and restoring the saved -1 undoes that.
    const int selected = combo->currentIndex();
    combo->addItem(ToQt(text));
    combo->setCurrentIndex(selected);
  } else if (auto* panel = As<QTabWidget>(control)) {
    // The first tab becomes selected inside addTab; that is no user's switch.
    const QSignalBlocker quiet(panel);
    // The page is a bare widget owned by the panel. It gets no handle and is reached by its index
    // through OpenPage.
    panel->addTab(new QWidget, ToQt(text));
  }
}

int ItemCount(Handle control) {
  if (auto* combo = As<QComboBox>(control)) return combo->count();
  if (auto* panel = As<QTabWidget>(control)) return panel->count();
  return 0;
}

std::string ItemText(Handle control, int index) {
  if (auto* combo = As<QComboBox>(control)) return FromQt(combo->itemText(index));
  if (auto* panel = As<QTabWidget>(control)) return FromQt(panel->tabText(index));
  return {};
}

void OpenPage(Handle panel, int index) {
  // An index without a tab gives a null page, so new controls then land on the open container or
  // the window. A handle that is no panel leaves the open page as it was.
  if (auto* tabs = As<QTabWidget>(panel)) Toolkit().openPage = tabs->widget(index);
}

void ClosePage() { Toolkit().openPage = nullptr; }

// Append the tabs first: on an empty panel there is no page to fill here, and AppendItem silences
// the signal that would fill the first one later. Replacing a filler does not refill pages already
// filled.
void SetPageFiller(Handle panel, PageFiller filler) {
  if (As<QTabWidget>(panel) == nullptr) return;
  Toolkit().lazyPages.insert_or_assign(panel, std::move(filler));
  detail::FillSelectedPage(panel);
}

void detail::FillSelectedPage(Handle panel) {
  auto& tk = Toolkit();
  const auto found = tk.lazyPages.find(panel);
  auto* tabs = As<QTabWidget>(panel);
  if (found == tk.lazyPages.end() || tabs == nullptr) return;
  const int index = tabs->currentIndex();
  QWidget* page = tabs->widget(index);
  // The mark lives on the page widget itself, so it goes away with the page and holds whichever
  // filler is set.
  if (page == nullptr || page->property(kFilledPage).toBool()) return;
  // Marked before the filler runs, so a nested call for the same page returns at once instead of
  // creating its controls twice.
  page->setProperty(kFilledPage, true);
  // The filler may be called while another page or a container is open.
  const QPointer<QWidget> wasOpen = tk.openPage;
  tk.openPage = page;
  const PageFiller fill = found->second;  // the filler may set another
  fill(index);
  // Should the page that was open be deleted meanwhile, the guarded pointer is null and no page is
  // open.
  tk.openPage = wasOpen;
}

int GetState(Handle control) {
  if (auto* box = As<QCheckBox>(control)) return box->isChecked() ? 1 : 0;
  if (auto* combo = As<QComboBox>(control)) return combo->currentIndex();
  if (auto* panel = As<QTabWidget>(control)) return panel->currentIndex();
  // A dead handle also gives 0, the same as a clear check box or the first item; IsLive tells them
  // apart.
  return 0;
}

void SetState(Handle control, int state) {
  if (auto* box = As<QCheckBox>(control)) {
    const QSignalBlocker quiet(box);
    // Only 1 ticks the box; any other value, such as 2 or -1, clears it.
    box->setChecked(state == 1);
  } else if (auto* combo = As<QComboBox>(control)) {
    // This needs no blocker, since the combo box reports through activated, which Qt does not emit
    // for a change made by the program.
    combo->setCurrentIndex(state);
  } else if (auto* panel = As<QTabWidget>(control)) {
    {
      const QSignalBlocker quiet(panel);
      panel->setCurrentIndex(state);
    }
    // The blocked signal would also have filled the new page, so that is done here by hand, once
    // the blocker's scope has ended.
    detail::FillSelectedPage(control);
  }
}

std::string GetText(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (auto* field = dynamic_cast<detail::TextField*>(widget)) return FromQt(field->Value());
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    return combo->currentIndex() < 0 ? std::string() : FromQt(combo->currentText());
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) return FromQt(label->text());
  if (auto* box = qobject_cast<QCheckBox*>(widget)) return FromLiteral(box->text());
  if (auto* panel = qobject_cast<QTabWidget*>(widget))
    return FromQt(panel->tabText(panel->currentIndex()));
  return {};
}

// Combo boxes and tab panels are passed over: their text is that of the selected item, which
// SetState changes.
void SetText(Handle control, std::string_view text) {
  QWidget* widget = WidgetOf(control);
  if (auto* field = dynamic_cast<detail::TextField*>(widget)) {
    if (const QString value = ToQt(text); field->Value() != value) field->SetValue(value);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(ToQt(text));
  } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    box->setText(Literal(text));
  }
}

// Each setter changes only what differs, so a rebuild that sets a control
// as it is repaints nothing.
void SetToolTip(Handle control, std::string_view text) {
  detail::SetProperty(control, &detail::ToolkitState::Kept::toolTip, ToQt(text), &QWidget::toolTip,
                      &QWidget::setToolTip);
}

void SetEnabled(Handle control, bool enabled) {
  detail::SetProperty(control, &detail::ToolkitState::Kept::enabled, enabled, &QWidget::isEnabled,
                      &QWidget::setEnabled);
}

bool IsEnabled(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (const auto* kept = detail::KeptState(control)) return widget && kept->enabled;
  // Qt counts the ancestors too, so a control in a disabled container reads as disabled even if it
  // was never disabled itself.
  return widget && widget->isEnabled();
}

void SetVisible(Handle control, bool visible) {
  QWidget* widget = WidgetOf(control);
  // isHidden is the widget's own flag, whereas isVisible is also false on an unselected page or
  // before the window is shown. Hidden and wanted visible are both true exactly when a change is
  // due, and likewise both false.
  if (widget && widget->isHidden() == visible) widget->setVisible(visible);
}

int Width(Handle control) {
  QWidget* widget = WidgetOf(control);
  // FitWidthToText widens the record and not the widget while there is one, so the record has the
  // width that counts.
  if (const auto* kept = detail::KeptState(control)) return widget ? kept->geometry.width() : 0;
  return widget ? widget->width() : 0;
}

int Height(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (const auto* kept = detail::KeptState(control)) return widget ? kept->geometry.height() : 0;
  return widget ? widget->height() : 0;
}

bool IsLive(Handle control) { return WidgetOf(control) != nullptr; }

void Free(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (!widget) return;
  detail::DeleteWidget(widget);
  // The delete took every child along, so one pass afterwards drops the handles of the whole
  // subtree. DeleteWidget leaves the tables alone.
  detail::ForgetFreedControls();
}

void detail::DeleteWidget(QWidget* widget) {
  // Take the focus off first, so Qt does not hand it on to another field
  // while the controls go away. The window's form holds it meanwhile, as no
  // control: a screen reader told that the focus left a control asks that
  // control about it, so it must still be there when told.
  if (QWidget* focused = widget->window()->focusWidget();
      focused && (focused == widget || widget->isAncestorOf(focused))) {
    QWidget* holder = Toolkit().inner;
    // The holder must outlive the widget, so it cannot be the widget itself or lie inside it.
    // Otherwise the focus is simply dropped.
    if (holder != nullptr && holder != widget && !widget->isAncestorOf(holder)) {
      holder->setFocus(Qt::OtherFocusReason);
    } else {
      focused->clearFocus();
    }
  }
  // Nothing that goes away reports anything on its way out.
  widget->blockSignals(true);
  // blockSignals silences a single object, not its children, so each descendant is blocked as
  // well.
  for (QWidget* child : widget->findChildren<QWidget*>()) child->blockSignals(true);
  auto& tk = Toolkit();
  // A container or page can be freed while it is still open, directly or with an ancestor. Closing
  // it here keeps later controls from being created on a deleted parent.
  if (tk.openContainer && (tk.openContainer == widget || widget->isAncestorOf(tk.openContainer))) {
    tk.openContainer = nullptr;
  }
  if (tk.openPage && (tk.openPage == widget || widget->isAncestorOf(tk.openPage)))
    tk.openPage = nullptr;
  // Deleted at once and not through deleteLater, so the guarded pointers are already null when
  // Free prunes the tables.
  delete widget;
}

void SetName(Handle control, std::string_view name) {
  QWidget* widget = WidgetOf(control);
  const QString wanted = ToQt(name);
  if (widget && widget->objectName() != wanted) widget->setObjectName(wanted);
}

// --- For tests --------------------------------------------------------------

QWidget* WidgetOf(Handle control) {
  const auto& controls = Toolkit().controls;
  const auto found = controls.find(control);
  // Null for an unknown handle and also for one whose widget was deleted but whose entry has not
  // been pruned yet.
  return found == controls.end() ? nullptr : found->second.data();
}

Handle HandleOf(const QWidget* widget) {
  if (!widget) return 0;
  const auto& handles = Toolkit().handles;
  const auto found = handles.find(widget);
  // The handle counts only if it still leads back to this very widget; a leftover entry for a
  // reused address gives 0.
  return found != handles.end() && WidgetOf(found->second) == widget ? found->second : 0;
}

}  // namespace routelark::ui
