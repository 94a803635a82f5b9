// SPDX-License-Identifier: Apache-2.0
// Loaded into a measured program with LD_PRELOAD. Once the program's first
// top-level window has painted for the first time, the window is closed as
// by its close button, so that a benchmark can time the whole process from
// start to first frame. The programs themselves know nothing of it.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class CloseAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(object);
      if (widget->isWindow()) {
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, widget, [widget] { widget->close(); });
      }
    }
    return QObject::eventFilter(object, event);
  }
};

// Runs as the program constructs its application object.
void InstallFirstFrameHook() {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new CloseAfterFirstPaint(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstFrameHook)
