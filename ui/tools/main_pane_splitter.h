// SPDX-License-Identifier: Apache-2.0
// A window's main view above the panes that explain it, one under another:
// the panes below keep the heights they prefer while the window has room,
// and give way on a short screen, so that the main view keeps at least
// three fifths of the height. Once the user drags a handle, the heights are
// the user's. A screen reader meets the panes from the top down.
#pragma once

#include <QSplitter>
#include <vector>

namespace routelark::ui {

class MainPaneSplitter : public QSplitter {
 public:
  // The preferred heights of the panes added after the main view.
  explicit MainPaneSplitter(std::vector<int> preferred);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Share();

  std::vector<int> preferred_;
  bool moved_ = false;
};

}  // namespace routelark::ui
