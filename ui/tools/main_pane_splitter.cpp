// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/main_pane_splitter.h"

#include <algorithm>
#include <numeric>

namespace routelark::ui {
namespace {

// The share of the height that the panes below the main view may take.
constexpr int kOthersShareNumerator = 2;
constexpr int kOthersShareDenominator = 5;

}  // namespace

MainPaneSplitter::MainPaneSplitter(std::vector<int> preferred)
    : QSplitter(Qt::Vertical), preferred_(std::move(preferred)) {
  setChildrenCollapsible(false);
  connect(this, &QSplitter::splitterMoved, this, [this] { moved_ = true; });
}

// A screen reader meets a widget's children in their order, which the
// splitter leaves as it likes; raised in their order once shown, the panes
// read from the top down.
void MainPaneSplitter::showEvent(QShowEvent* event) {
  QSplitter::showEvent(event);
  for (int k = 0; k < count(); ++k) widget(k)->raise();
}

void MainPaneSplitter::resizeEvent(QResizeEvent* event) {
  // What the window gains or loses beyond that goes to the main view.
  for (int k = 0; k < count(); ++k) {
    if (QWidget* pane = widget(k); pane->sizePolicy().verticalStretch() != (k == 0 ? 1 : 0))
      setStretchFactor(k, k == 0 ? 1 : 0);
  }
  QSplitter::resizeEvent(event);
  if (!moved_) Share();
}

void MainPaneSplitter::Share() {
  const QList<int> now = sizes();
  if (now.size() != qsizetype(preferred_.size()) + 1) return;
  const int total = std::accumulate(now.begin(), now.end(), 0);
  const int wanted = std::accumulate(preferred_.begin(), preferred_.end(), 0);
  if (total <= 0 || wanted <= 0) return;
  const int others = std::min(wanted, total * kOthersShareNumerator / kOthersShareDenominator);
  QList<int> shared{total - others};
  for (int height : preferred_) shared << height * others / wanted;
  if (shared != now) setSizes(shared);
}

}  // namespace routelark::ui
