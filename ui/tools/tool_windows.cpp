// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/tool_windows.h"

#include <QEvent>
#include <QObject>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/tools/dial_tester_window.h"
#include "ui/tools/preview_window.h"
#include "ui/tools/rule_builder_window.h"

namespace routelark::ui {
namespace {

constexpr int kGap = 8;
constexpr int kMinimumWidth = 380;  // narrower than this, a tool window may cover the main one
constexpr const char* kPreviewName = "PreviewWindow";
constexpr const char* kTesterName = "DialTesterWindow";
constexpr const char* kBuilderName = "RuleBuilderWindow";

// The tool windows are children of the main window, found by name: they
// are freed with it, so nothing outlives the window that owns them.
template <class Window>
Window* Find(QWidget* main, const char* name) {
  if (!main) return nullptr;
  return dynamic_cast<Window*>(main->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly));
}

QRect OccupiedBy(QWidget* main, const char* otherName) {
  QRect occupied = main->frameGeometry();
  if (auto* other = main->findChild<QWidget*>(otherName, Qt::FindDirectChildrenOnly);
      other && other->isVisible()) {
    occupied = occupied.united(other->frameGeometry());
  }
  return occupied;
}

// The frame a new window gets is known only once the window manager has
// framed it, and it is not the main window's: a window the user can resize
// has borders or grips a fixed-size one lacks. So when the window's own
// frame first shows up, the window is pulled back inside the screen if that
// frame runs past it. Later moves are the user's and stay as they are.
class KeepFramedOnScreen : public QObject {
 public:
  explicit KeepFramedOnScreen(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Hide) {
      deleteLater();
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
               event->spontaneous() && Framed()) {
      window_->removeEventFilter(this);
      Fit();
      deleteLater();
    }
    return false;
  }

 private:
  bool Framed() const {
    const QWindow* handle = window_->windowHandle();
    return handle && !handle->frameMargins().isNull();
  }

  void Fit() {
    QScreen* screen = window_->screen();
    if (!screen) return;
    const QRect frame = window_->frameGeometry();
    const QRect kept = KeptOnScreen(frame, screen->availableGeometry());
    if (kept == frame) return;
    window_->resize(kept.size() - (frame.size() - window_->size()));
    window_->move(kept.topLeft());
  }

  QWidget* window_;
};

// A larger font (the View menu's zoom) makes a tool window grow to what its
// rows and fields need; where that runs past the screen, the window moves
// back onto it, as far as its size allows.
class KeepOnScreenAsItGrows : public QObject {
 public:
  explicit KeepOnScreenAsItGrows(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      const QSize before = resize->oldSize();
      if (before.isValid() &&
          (resize->size().width() > before.width() || resize->size().height() > before.height()))
        QTimer::singleShot(0, this, [this] { Keep(); });
    }
    return false;
  }

 private:
  void Keep() {
    QScreen* screen = window_->screen();
    if (!screen || !window_->isVisible()) return;
    const QRect frame = window_->frameGeometry();
    const QRect kept = KeptOnScreen(frame, screen->availableGeometry());
    if (kept.topLeft() != frame.topLeft()) window_->move(kept.topLeft());
  }

  QWidget* window_;
};

void PlaceNew(QWidget* main, QWidget* window, const char* otherName) {
  const QSize decoration = main->frameGeometry().size() - main->size();
  QScreen* screen = main->screen();
  if (!screen) return;
  const QRect place = PlaceBeside(OccupiedBy(main, otherName), window->size() + decoration,
                                  screen->availableGeometry(), kMinimumWidth + decoration.width());
  window->resize(place.size() - decoration);
  window->move(place.topLeft());
  new KeepFramedOnScreen(window);
  new KeepOnScreenAsItGrows(window);
}

template <class Window>
Window* Open(QWidget* main, const Configuration& config, const char* name, const char* otherName) {
  if (!main) return nullptr;
  Window* window = Find<Window>(main, name);
  if (!window) {
    window = new Window(main);
    PlaceNew(main, window, otherName);
  }
  window->Refresh(config);
  if (window->isVisible()) {
    if (window->isMinimized()) window->showNormal();
    window->raise();
  } else {
    window->show();
  }
  window->activateWindow();
  return window;
}

template <class Window>
void RefreshShown(QWidget* main, const Configuration& config, const char* name) {
  if (Window* window = Find<Window>(main, name); window && window->isVisible())
    window->Refresh(config);
}

}  // namespace

void OpenToolWindow(QWidget* owner, Tool tool, const Configuration& config) {
  switch (tool) {
    case Tool::PreviewOutput:
      Open<PreviewWindow>(owner, config, kPreviewName, kTesterName);
      break;
    case Tool::TestDialing:
      Open<DialTesterWindow>(owner, config, kTesterName, kPreviewName);
      break;
    case Tool::RuleBuilder:
      Open<RuleBuilderWindow>(owner, config, kBuilderName, kPreviewName);
      break;
  }
}

void OpenRuleBuilder(QWidget* owner, const Configuration& config, int trunk) {
  RuleBuilderWindow* window = Open<RuleBuilderWindow>(owner, config, kBuilderName, kPreviewName);
  if (window && trunk != kNoTrunk && trunk != window->Trunk()) window->ShowTrunk(trunk);
}

void RefreshToolWindows(QWidget* owner, const Configuration& config) {
  RefreshShown<PreviewWindow>(owner, config, kPreviewName);
  RefreshShown<DialTesterWindow>(owner, config, kTesterName);
  RefreshShown<RuleBuilderWindow>(owner, config, kBuilderName);
}

QWidget* ToolWindowWidget(QWidget* owner, Tool tool) {
  if (tool == Tool::PreviewOutput) return Find<PreviewWindow>(owner, kPreviewName);
  if (tool == Tool::RuleBuilder) return Find<RuleBuilderWindow>(owner, kBuilderName);
  return Find<DialTesterWindow>(owner, kTesterName);
}

QRect PlaceBeside(const QRect& occupied, const QSize& frame, const QRect& screen,
                  int minimumWidth) {
  const int height = std::min(frame.height(), screen.height());
  const int top = std::clamp(occupied.top(), screen.top(), screen.bottom() + 1 - height);
  const int rightStart = occupied.right() + 1 + kGap;
  const int rightRoom = screen.right() + 1 - rightStart;
  const int leftRoom = occupied.left() - kGap - screen.left();
  const int width = std::min(frame.width(), std::max({rightRoom, leftRoom, minimumWidth}));
  if (rightRoom >= width) return {rightStart, top, width, height};
  if (leftRoom >= width) return {occupied.left() - kGap - width, top, width, height};
  return {std::max(screen.left(), screen.right() + 1 - frame.width()), top, frame.width(), height};
}

QRect KeptOnScreen(const QRect& frame, const QRect& screen) {
  const QSize size = frame.size().boundedTo(screen.size());
  const int left = std::clamp(frame.left(), screen.left(), screen.right() + 1 - size.width());
  const int top = std::clamp(frame.top(), screen.top(), screen.bottom() + 1 - size.height());
  return {QPoint(left, top), size};
}

}  // namespace routelark::ui
