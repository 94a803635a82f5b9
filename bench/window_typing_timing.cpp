// SPDX-License-Identifier: Apache-2.0
// Typing user rules with both tool windows open: every key changes the form,
// so the window, Preview Output (the output and its findings) and the Rule
// Builder (its rows and their test calls) all follow it before the next key.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include "bench/heavy_configs.h"
#include "bench/window_bench.h"
#include "ui/form/main_window.h"
#include "ui/tools/tool_windows.h"

namespace routelark::bench {
namespace {

// New rules typed one key at a time after the last one.
constexpr std::string_view kKeys = "|9415555";

double Since(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

bool Shown(QWidget* owner, ui::Tool tool) {
  QWidget* window = ui::ToolWindowWidget(owner, tool);
  return window != nullptr && QTest::qWaitForWindowExposed(window);
}

}  // namespace

ClickTimings TimeUserRulesTyping(int keys) {
  const Configuration config = HeavyObi202WithUserRules();
  return TimeInStartedWindow(
      config, [keys](ui::AppState& state, QWidget* window, ClickTimings& timings) {
        ui::OpenToolWindow(window, ui::Tool::PreviewOutput, state.config);
        ui::OpenRuleBuilder(window, state.config, Trunk::SP1);
        if (!Shown(window, ui::Tool::PreviewOutput) || !Shown(window, ui::Tool::RuleBuilder)) {
          timings.failure = "Preview Output or the Rule Builder did not show";
          return;
        }
        ui::ProcessPendingEvents(state);
        const std::string before = state.config.trunkString(Trunk::SP1, TrunkString::UserRules);
        auto* field = window->findChild<QLineEdit*>("SP1.UserRules");
        if (field == nullptr) {
          timings.failure = "no SP1 User Rules field";
          return;
        }
        field->activateWindow();
        field->setFocus();
        field->end(false);
        for (int k = 0; k < keys; ++k) {
          QElapsedTimer timer;
          timer.start();
          QTest::keyClick(field, kKeys[std::size_t(k) % kKeys.size()]);
          ui::ProcessPendingEvents(state);
          // What the key changed is painted on the loop's way to idle.
          QCoreApplication::processEvents();
          timings.ms.push_back(Since(timer));
        }
        const std::string after = state.config.trunkString(Trunk::SP1, TrunkString::UserRules);
        if (after.size() != before.size() + std::size_t(keys)) {
          timings.failure = "the typed keys did not all reach SP1's User Rules";
        }
      });
}

}  // namespace routelark::bench
