// SPDX-License-Identifier: Apache-2.0
// What the undo history costs: the real window over a configuration whose
// SP1 User Rules are one value of 20 MB, 1,000 steps made by clicking check
// boxes through Qt's mouse event path, the memory the process holds before
// and after, and the time the per-turn comparison with the last form takes.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "bench/window_bench.h"
#include "model/config_file.h"
#include "model/defaults.h"
#include "model/edit_history.h"
#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit.h"

namespace routelark::bench {
namespace {

constexpr std::size_t kValueBytes = 20'000'000;
constexpr const char* kBoxes[] = {"PH1.AutoAttendantEnable", "PH1.SpeedDialEnable",
                                  "PH1.ConfigurationEnable"};
constexpr int kComparisons = 50;

// The process's resident memory now, from /proc.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return double(std::stol(line.substr(6))) / 1024;
  }
  return 0;
}

// The bytes of the texts of a form.
std::size_t TextBytes(const Configuration& config) {
  std::size_t bytes = sizeof(Configuration);
  for (const PortSettings& port : config.ports)
    for (const std::string& text : port.strings) bytes += text.capacity();
  for (const TrunkSettings& trunk : config.trunks)
    for (const std::string& text : trunk.strings) bytes += text.capacity();
  const SingleStageDialing& single = config.singleStage;
  return bytes + single.Trunk.capacity() + single.From.capacity() + single.To.capacity();
}

QPoint Indicator(QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

}  // namespace

UndoCost MeasureUndoCost(int steps) {
  UndoCost cost;
  QTemporaryDir dir;
  const std::string path = dir.filePath("long.cfg").toStdString();
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = std::string(kValueBytes, '1');
  {
    std::ofstream out(path, std::ios::binary);
    out << WriteConfigurationFile(config);
  }
  config = {};
  ui::SetDialogResponder([&cost](const ui::DialogRequest& request) {
    cost.failure = "unexpected dialog \"" + request.title + "\"";
    return ui::DialogResponse{ui::Answer::Cancel, {}};
  });
  ui::AppState state;
  state.currentDirectory = dir.path().toStdString();
  ui::StartUp(state, {path});
  QWidget* window = ui::MainWindowWidget();
  if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
    cost.failure = "the window did not show";
  } else {
    ui::ProcessPendingEvents(state);
    cost.formMb = double(TextBytes(state.config)) / 1e6;
    cost.beforeMb = ResidentMb();
    for (int k = 0; k < steps && cost.failure.empty(); ++k) {
      const char* name = kBoxes[k % std::size(kBoxes)];
      auto* box = window->findChild<QCheckBox*>(name);
      if (box == nullptr) {
        cost.failure = std::string("no check box ") + name;
        break;
      }
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, Indicator(box));
      ui::ProcessPendingEvents(state);
    }
    if (cost.failure.empty() && state.history.done != std::size_t(steps))
      cost.failure = "the clicks made " + std::to_string(state.history.done) + " steps";
    cost.afterMb = ResidentMb();
    cost.historyMb = double(HistoryTextBytes(state.history) + TextBytes(state.history.last)) / 1e6;
    // The comparison every turn of the loop makes, over a form that did not
    // change.
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < kComparisons; ++k)
      RecordEdit(state.history, state.config, EditAction{"", "", {}, {}, ""});
    cost.compareMs = double(timer.nsecsElapsed()) / 1e6 / kComparisons;
  }
  ui::ShutDown(state);
  ui::SetDialogResponder({});
  return cost;
}

}  // namespace routelark::bench
