// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/rule_weigher.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "dialplan/checks/lint_generation.h"
#include "generate/run.h"

namespace routelark::ui {
namespace {

using Findings = std::vector<dialplan::LintFinding>;

// The pause in the edits after which the rules are weighed.
constexpr int kWeighAfterMs = 40;

// What the window's thread keeps. The worker sees only its own copy of the
// configuration and hands its findings back through `home`'s event queue,
// which `gate` keeps alive for as long as a worker may post to it.
struct Weigher {
  std::optional<Configuration> weighed;
  Findings findings;
  bool running = false;
  std::optional<Configuration> waiting;
  std::thread worker;
  std::mutex gate;
  QObject* home = nullptr;  // guarded by gate once workers run
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> listeners;
};

Weigher& State();

// Once the application ends: no worker posts any more, the last one is
// waited for.
void Close() {
  Weigher& state = State();
  {
    const std::lock_guard lock(state.gate);
    delete state.home;
    state.home = nullptr;
  }
  if (state.worker.joinable()) state.worker.join();
}

Weigher& State() {
  static Weigher state;
  if (state.home == nullptr && QCoreApplication::instance() != nullptr) {
    state.home = new QObject;
    qAddPostRoutine(Close);
  }
  return state;
}

void Finished(Configuration config, Findings findings);

void Start(Weigher& state, Configuration config) {
  if (state.worker.joinable()) state.worker.join();  // it has posted its findings already
  state.running = true;
  state.worker = std::thread([&state, config = std::move(config)]() mutable {
    Findings findings = dialplan::LintGeneration(config, RunGeneration(config));
    const std::lock_guard lock(state.gate);
    if (state.home == nullptr) return;
    QMetaObject::invokeMethod(
        state.home,
        [config = std::move(config), findings = std::move(findings)]() mutable {
          Finished(std::move(config), std::move(findings));
        },
        Qt::QueuedConnection);
  });
}

void Finished(Configuration config, Findings findings) {
  Weigher& state = State();
  state.running = false;
  state.weighed = std::move(config);
  state.findings = std::move(findings);
  if (state.waiting) {
    std::optional<Configuration> next = std::exchange(state.waiting, std::nullopt);
    if (*next != *state.weighed) Start(state, std::move(*next));
  }
  // A listener may ask for more, or go, while it is told.
  const auto listeners = state.listeners;
  for (const auto& [receiver, weighed] : listeners) {
    if (receiver) weighed();
  }
  std::erase_if(state.listeners, [](const auto& listener) { return !listener.first; });
}

}  // namespace

const Findings* WeighedRules(const Configuration& config) {
  Weigher& state = State();
  if (state.weighed && *state.weighed == config) return &state.findings;
  if (!state.running) {
    Start(state, config);
  } else {
    state.waiting = config;
  }
  return nullptr;
}

void OnRulesWeighed(QObject* receiver, std::function<void()> weighed) {
  State().listeners.emplace_back(receiver, std::move(weighed));
}

RulesWeighing::RulesWeighing(QObject* window, std::function<bool()> show)
    : pause_(new QTimer(window)), show_(std::move(show)) {
  pause_->setSingleShot(true);
  pause_->setInterval(kWeighAfterMs);
  QObject::connect(pause_, &QTimer::timeout, window, [this] { Show(); });
  OnRulesWeighed(window, [this] {
    if (!shown_ && !pause_->isActive()) Show();
  });
}

void RulesWeighing::Changed() {
  shown_ = false;
  pause_->start();
}

bool RulesWeighing::Pending() const { return !shown_ || pause_->isActive(); }

void RulesWeighing::Show() { shown_ = show_(); }

}  // namespace routelark::ui
