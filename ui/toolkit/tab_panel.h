// SPDX-License-Identifier: Apache-2.0
// The toolkit's tab panel: a QTabWidget whose tabs can change while it is
// shown without repainting the page shown. QTabWidget lays itself out anew
// and repaints itself whole, the page and every control on it, whenever a
// tab comes or goes; when only the tab row changes, this one places the
// tab row alone, and only the tab row is painted again.
#pragma once

#include <QTabWidget>

class QStackedWidget;

namespace routelark::ui::detail {

class TabPanel : public QTabWidget {
 public:
  explicit TabPanel(QWidget* parent) : QTabWidget(parent) {}

  // As insertTab and removeTab (the page is handed back, not deleted).
  void InsertPage(int index, QWidget* page, const QString& title);
  QWidget* TakePage(int index);
  // Lays out what the changes since the last call ask for, now.
  void SettleTabs();

 protected:
  bool event(QEvent* event) override;

 private:
  QStackedWidget* Pages() const;
  // Whether the tab row may be placed alone: the panel is shown and keeps a
  // tab row of the same height, so the page area stays where it is.
  bool RowAlone() const;
  bool changing_ = false;  // a change of tabs is under way
};

}  // namespace routelark::ui::detail
