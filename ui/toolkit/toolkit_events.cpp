// SPDX-License-Identifier: Apache-2.0
// The toolkit's event queue: Qt signals and events only append to it, and
// the window's loop fetches from it. Also the keyboard focus of text fields.
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>

#include "ui/toolkit/toolkit.h"
#include "ui/toolkit/toolkit_internal.h"
#include "ui/toolkit/toolkit_keep.h"

namespace routelark::ui {
namespace detail {
namespace {

// A popup (a menu, a combo box's list) or another window takes the focus
// only for a moment: the field still holds it as far as the form goes.
bool LosesFocusForGood(Qt::FocusReason reason) {
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

class Watcher : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        if (auto* field = qobject_cast<QLineEdit*>(object)) Toolkit().editing = field;
        break;
      case QEvent::FocusOut:
        if (auto* field = qobject_cast<QLineEdit*>(object);
            field && LosesFocusForGood(static_cast<QFocusEvent*>(event)->reason())) {
          ReportLostFocus(field);
        }
        break;
      case QEvent::Close:
        if (object == Toolkit().window && !Toolkit().destroying) {
          // Closing is the loop's decision, not Qt's.
          event->ignore();
          QueueEvent(Event{EventKind::Close, -1, 0, ControlEventType::Changed, {}});
          return true;
        }
        break;
      default:
        break;
    }
    return false;
  }

  static void ReportLostFocus(QLineEdit* field) {
    auto& tk = Toolkit();
    if (tk.editing == field) tk.editing = nullptr;
    QueueControlEvent(field, ControlEventType::LostFocus);
  }
};

// Lives as long as the program; it never goes away before the widgets do.
Watcher& TheWatcher() {
  static Watcher* watcher = new Watcher;
  return *watcher;
}

bool IsDeadControlEvent(const Event& event) {
  return event.kind == EventKind::Control && !IsLive(event.control);
}

}  // namespace

ToolkitState& Toolkit() {
  static ToolkitState state;
  return state;
}

void QueueEvent(const Event& event) { Toolkit().queue.push_back(event); }

void QueueControlEvent(QWidget* widget, ControlEventType type) {
  const Handle handle = HandleOf(widget);
  if (handle == 0) return;
  QueueEvent(Event{EventKind::Control,
                   -1,
                   handle,
                   type,
                   {},
                   widget->property(kEditRunProperty).toString().toStdString()});
}

void WatchTextField(QLineEdit* field) { field->installEventFilter(&TheWatcher()); }
void WatchWindow(QMainWindow* window) { window->installEventFilter(&TheWatcher()); }

}  // namespace detail

namespace {

// The next queued event of a live control, or none.
bool TakeQueued(Event& event) {
  auto& queue = detail::Toolkit().queue;
  while (!queue.empty()) {
    event = queue.front();
    queue.pop_front();
    if (!detail::IsDeadControlEvent(event)) return true;
  }
  return false;
}

// processEvents never runs deferred deletions; this loop is the top level,
// so it runs them itself.
void DeleteDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

void ClearFocus() {
  auto& tk = detail::Toolkit();
  // The form's focus only: a window of its own beside the form (a tool
  // window) keeps its focus, so that keys typed there meanwhile arrive.
  if (QWidget* focused = QApplication::focusWidget();
      focused && (focused->window() == tk.window || focused->window()->windowType() == Qt::Popup)) {
    focused->clearFocus();
  }
  if (tk.window) {
    if (QWidget* focused = tk.window->focusWidget()) focused->clearFocus();
  }
  // A field that lost the focus only to a popup or another window gets no
  // focus-out from clearFocus; it loses the focus here all the same.
  if (QLineEdit* field = tk.editing) detail::Watcher::ReportLostFocus(field);
}

Event WaitEvent() {
  FinishKeeping();  // nothing a rebuild kept waits past its turn
  Event event;
  while (!TakeQueued(event)) {
    if (!detail::Toolkit().window) return Event{};  // nothing can arrive any more
    DeleteDeferred();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return event;
}

Event PollEvent() {
  FinishKeeping();
  Event event;
  if (TakeQueued(event)) return event;
  DeleteDeferred();
  QCoreApplication::processEvents();
  return TakeQueued(event) ? event : Event{};
}

}  // namespace routelark::ui
