// SPDX-License-Identifier: Apache-2.0
// Fitting the window to its screen: where the screen's free area cannot
// hold the window, the fixed-size form goes into a scroll area as large as
// that area allows, so the menu bar stays in view and the form scrolls below
// it. Where the screen holds the window, the form stays as it is.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui::detail {
namespace {

QScrollArea* FormArea(QMainWindow* window) {
  return qobject_cast<QScrollArea*>(window->centralWidget());
}

QMargins FrameMargins(const QMainWindow* window) {
  const QWindow* handle = window->windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

QRect FreeArea(const QMainWindow* window) {
  const QScreen* screen = window->screen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The scroll area's size: the form's own where it fits into room, else as
// much of room as the form and the scroll bars it then needs take.
QSize ViewSize(QSize form, QSize room, int bar) {
  bool across = form.width() > room.width();
  bool down = form.height() > room.height();
  if (down && !across) across = form.width() + bar > room.width();
  if (across && !down) down = form.height() + bar > room.height();
  return QSize(std::min(form.width() + (down ? bar : 0), room.width()),
               std::min(form.height() + (across ? bar : 0), room.height()));
}

// Refits when the screen changes or the window manager's frame turns out
// other than it was when the window was last fitted.
class ScreenFitter : public QObject {
 public:
  ScreenFitter(QMainWindow* window, QWidget* form)
      : QObject(window), window_(window), form_(form) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == window_ && !Toolkit().destroying) {
      const QEvent::Type type = event->type();
      if (type == QEvent::ScreenChangeInternal ||
          ((type == QEvent::Move || type == QEvent::Show) && FrameMargins(window_) != fitted_)) {
        Fit();
        KeepOnScreen();
      }
    }
    return false;
  }

  void Fit() {
    const QRect free = FreeArea(window_);
    if (form_ == nullptr || free.isEmpty()) return;
    fitted_ = FrameMargins(window_);
    const QSize frame(fitted_.left() + fitted_.right(), fitted_.top() + fitted_.bottom());
    const QSize room = free.size() - frame - QSize(0, window_->menuBar()->sizeHint().height());
    const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
    const QSize view = ViewSize(form_->size(), room.expandedTo(QSize(1, 1)), bar);
    QScrollArea* area = FormArea(window_);
    if (view == form_->size()) {
      if (area != nullptr) TakeOutOf(area);
      return;
    }
    if (area == nullptr) area = PutInArea();
    if (area->size() == view && area->minimumSize() == view) return;
    area->setFixedSize(view);
    window_->adjustSize();
  }

  // The frame's top left corner stays on the screen's free area.
  void KeepOnScreen() {
    const QRect free = FreeArea(window_);
    const QRect frame = window_->frameGeometry();
    const QPoint inside(
        std::max(free.left(), std::min(frame.left(), free.right() + 1 - frame.width())),
        std::max(free.top(), std::min(frame.top(), free.bottom() + 1 - frame.height())));
    if (!free.isEmpty() && inside != frame.topLeft()) window_->move(inside);
  }

 private:
  // The form goes into a scroll area only where the screen needs one, so a
  // screen that holds the window draws it as plainly as ever.
  QScrollArea* PutInArea() {
    window_->takeCentralWidget();
    auto* area = new QScrollArea(window_);
    area->setObjectName("formScrollArea");
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // the controls take the focus, not the area
    area->setWidget(form_);
    // The window's own background shows through, as without the area.
    form_->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    window_->setCentralWidget(area);
    // Whatever takes the keyboard focus (Tab, a mnemonic, the program) is
    // scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
      if (now != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(now)) {
        area->ensureWidgetVisible(now);
      }
    });
    return area;
  }

  void TakeOutOf(QScrollArea* area) {
    window_->takeCentralWidget();
    QWidget* form = area->takeWidget();
    window_->setCentralWidget(form);
    form->show();
    delete area;
    window_->adjustSize();
  }

  QMainWindow* window_;
  QPointer<QWidget> form_;
  QMargins fitted_;
};

// The class has no meta-object of its own, so findChild cannot tell it apart.
ScreenFitter* FitterOf(QMainWindow* window) {
  for (QObject* child : window->children()) {
    if (auto* fitter = dynamic_cast<ScreenFitter*>(child)) return fitter;
  }
  return nullptr;
}

}  // namespace

void WatchScreen(QMainWindow* window, QWidget* form) {
  window->installEventFilter(new ScreenFitter(window, form));
}

void FitToScreen(QMainWindow* window) {
  if (ScreenFitter* fitter = FitterOf(window)) fitter->Fit();
}

void PlaceOnScreen(QMainWindow* window) {
  const QRect free = FreeArea(window);
  if (free.isEmpty()) return;
  window->move(free.center() - QPoint(window->width() / 2, window->height() / 2));
  if (ScreenFitter* fitter = FitterOf(window)) fitter->KeepOnScreen();
}

}  // namespace routelark::ui::detail
