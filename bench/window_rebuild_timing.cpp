// SPDX-License-Identifier: Apache-2.0
// The rebuild behind a trunk check box: the real window, started through
// StartUp with a configuration file, its PH1 SP2 box clicked through Qt's
// mouse event path again and again, each click timed until the loop is idle
// and until the window has painted the box.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <fstream>

#include "bench/window_bench.h"
#include "model/config_file.h"
#include "model/defaults.h"
#include "ui/form/main_window.h"
#include "ui/form/port_panel_layout.h"
#include "ui/toolkit/toolkit.h"

namespace routelark::bench {
namespace {

using ui::AppState;

constexpr int kClickedPort = 0;
constexpr int kClickedTrunk = Trunk::SP2;
constexpr int kPaintWaitMs = 1000;

Configuration EveryTrunkTicked() {
  Configuration config = DefaultConfiguration(Model::OBi202);
  for (int port = 0; port < PortCountOf(config.DeviceModel); ++port) {
    for (int t = 0; t < kTrunkCount; ++t) {
      if (ModelHasTrunk(config.DeviceModel, t)) config.portFlag(port, t) = 1;
    }
  }
  return config;
}

// Gathers what the main window has painted.
class PaintWatcher : public QObject {
 public:
  QRegion painted;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(object, event);
  }
};

// Where the clicked box stands in the window: its tick always changes, and
// the window paints everything a rebuild changed in one go.
QRegion ClickedBox(const QWidget* window, const QString& name) {
  const auto* box = window->findChild<QCheckBox*>(name);
  return box == nullptr ? QRegion() : QRegion(QRect(box->mapTo(window, QPoint(0, 0)), box->size()));
}

// The point a user clicks: the box's indicator.
QPoint Indicator(QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

double Since(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Processor time of the calling thread: what the click cost apart from
// waiting for other threads and for a busy machine.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The clicks themselves, on a started window.
void Click(AppState& state, QWidget* window, int clicks, ClickTimings& timings) {
  PaintWatcher watcher;
  window->installEventFilter(&watcher);
  const QString name = QString::fromStdString(ui::PortSlotName(kClickedPort, kClickedTrunk));
  for (int k = 0; k < clicks && timings.failure.empty(); ++k) {
    auto* box = window->findChild<QCheckBox*>(name);
    if (box == nullptr || !box->isEnabled()) {
      timings.failure = "no enabled check box " + name.toStdString();
      break;
    }
    const bool wasTicked = box->isChecked();
    watcher.painted = QRegion();
    const double cpuBefore = ThreadCpuMs();
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, Indicator(box));
    ui::ProcessPendingEvents(state);
    // The loop paints what changed on its way to idle; should Qt ever put
    // that off, the wait for it is part of the click.
    const QRegion panels = ClickedBox(window, name);
    const auto unpainted = [&] { return !(panels - watcher.painted).isEmpty(); };
    while (unpainted() && timer.elapsed() < kPaintWaitMs) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    const double ms = Since(timer);
    const double cpu = ThreadCpuMs() - cpuBefore;
    if (unpainted()) {
      timings.failure = "the window did not paint the clicked box after a click";
    } else if (state.config.portFlag(kClickedPort, kClickedTrunk) == (wasTicked ? 1 : 0)) {
      timings.failure = "a click did not change the trunk";
    }
    timings.ms.push_back(ms);
    timings.cpuMs.push_back(cpu);
  }
  window->removeEventFilter(&watcher);
}

}  // namespace

ClickTimings TimeInStartedWindow(const WindowWork& work) {
  return TimeInStartedWindow(EveryTrunkTicked(), work);
}

ClickTimings TimeInStartedWindow(const Configuration& config, const WindowWork& work) {
  ClickTimings timings;
  QTemporaryDir dir;
  const std::string path = dir.filePath("obi202.cfg").toStdString();
  {
    std::ofstream out(path, std::ios::binary);
    out << WriteConfigurationFile(config);
  }
  // No dialog belongs in these runs; one that opens is answered and reported.
  ui::SetDialogResponder([&timings](const ui::DialogRequest& request) {
    timings.failure = "unexpected dialog \"" + request.title + "\": " + request.text;
    return ui::DialogResponse{ui::Answer::Cancel, {}};
  });
  // The clicks change the form: its recovery copy stays in the run's folder.
  qputenv("XDG_STATE_HOME", (dir.path() + "/state").toLocal8Bit());
  AppState state;
  state.currentDirectory = dir.path().toStdString();
  ui::StartUp(state, {path});
  QWidget* window = ui::MainWindowWidget();
  if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
    timings.failure = "the window did not show";
  } else {
    ui::ProcessPendingEvents(state);
    work(state, window, timings);
  }
  ui::ShutDown(state);
  ui::SetDialogResponder({});
  return timings;
}

ClickTimings TimeTrunkClicks(int clicks) {
  return TimeInStartedWindow([clicks](AppState& state, QWidget* window, ClickTimings& timings) {
    Click(state, window, clicks, timings);
  });
}

}  // namespace routelark::bench
