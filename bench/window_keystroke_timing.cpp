// SPDX-License-Identifier: Apache-2.0
// A key typed into Test Dialing: the real window, started as for the trunk
// clicks (an OBi202 with every trunk ticked), the tester opened with its
// All Calls tab built once, then keys typed into the Keys field through
// Qt's key event path, each timed until the loop is idle and the tester has
// painted the new answer.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "bench/window_bench.h"
#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit.h"
#include "ui/tools/tool_windows.h"

namespace routelark::bench {
namespace {

constexpr std::string_view kKeys = "**114085551234";
constexpr int kCallsTab = 2;
constexpr int kPaintWaitMs = 1000;

// Whether the answer's details, which change with every key, have been
// painted since the last reset.
class PaintWatcher : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(object, event);
  }
};

double Since(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

void Type(ui::AppState& state, QWidget* tester, int keys, ClickTimings& timings) {
  auto* field = tester->findChild<QLineEdit*>("keys");
  auto* details = tester->findChild<QPlainTextEdit*>("outboundDetails");
  if (!field || !details) {
    timings.failure = "no Keys field or answer in Test Dialing";
    return;
  }
  PaintWatcher watcher;
  details->viewport()->installEventFilter(&watcher);
  field->setFocus();
  for (int k = 0; k < keys && timings.failure.empty(); ++k) {
    const std::size_t at = std::size_t(k) % kKeys.size();
    if (at == 0) {
      field->clear();
      ui::ProcessPendingEvents(state);
    }
    watcher.painted = false;
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(field, kKeys[at]);
    ui::ProcessPendingEvents(state);
    while (!watcher.painted && timer.elapsed() < kPaintWaitMs) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    timings.ms.push_back(Since(timer));
    if (!watcher.painted) timings.failure = "the tester did not paint its answer";
  }
  details->viewport()->removeEventFilter(&watcher);
}

}  // namespace

ClickTimings TimeTesterKeystrokes(int keys) {
  return TimeInStartedWindow([keys](ui::AppState& state, QWidget* window, ClickTimings& timings) {
    ui::OpenToolWindow(window, ui::Tool::TestDialing, state.config);
    QWidget* tester = ui::ToolWindowWidget(window, ui::Tool::TestDialing);
    if (tester == nullptr || !QTest::qWaitForWindowExposed(tester)) {
      timings.failure = "Test Dialing did not show";
      return;
    }
    auto* tabs = tester->findChild<QTabWidget*>("testTabs");
    tabs->setCurrentIndex(kCallsTab);  // the table is built once, and not again per key
    ui::ProcessPendingEvents(state);
    tabs->setCurrentIndex(0);
    ui::ProcessPendingEvents(state);
    Type(state, tester, keys, timings);
  });
}

}  // namespace routelark::bench
