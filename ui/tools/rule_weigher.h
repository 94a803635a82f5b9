// SPDX-License-Identifier: Apache-2.0
// The rule findings of the form, weighed on a thread of their own: the
// heaviest plans take a tenth of a second or more, which the window's loop
// must never wait for. The windows that show them (Preview Output, the
// Rule Builder) ask for the configuration they show and are called back
// once a weighing ends; each configuration is weighed once between them.
#pragma once

#include <functional>
#include <vector>

#include "dialplan/checks/lint.h"
#include "model/configuration.h"

class QObject;
class QTimer;

namespace routelark::ui {

// The findings of `config` when they are weighed; nullptr while they are
// not, and then their weighing is asked for (after the one running, if
// any, in place of any other still waiting).
const std::vector<dialplan::LintFinding>* WeighedRules(const Configuration& config);

// Calls `weighed` on the window's thread each time a weighing ends, for as
// long as `receiver` lives.
void OnRulesWeighed(QObject* receiver, std::function<void()> weighed);

// A window's part in it: once the edits pause, `show` is called to show
// the findings of what the window shows (through WeighedRules); it returns
// false while they are still being weighed, and is called again as soon as
// a weighing ends, until it has shown them.
class RulesWeighing {
 public:
  RulesWeighing(QObject* window, std::function<bool()> show);
  // What the window shows changed: weighed again after the pause.
  void Changed();
  // Whether the findings shown are not yet those of what the window shows.
  bool Pending() const;

 private:
  void Show();

  QTimer* pause_;
  std::function<bool()> show_;
  bool shown_ = true;
};

}  // namespace routelark::ui
