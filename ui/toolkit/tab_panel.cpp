// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/tab_panel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace routelark::ui::detail {

QStackedWidget* TabPanel::Pages() const {
  return findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TabPanel::RowAlone() const {
  return isVisible() && count() > 0 && Pages() != nullptr && tabBar()->isVisibleTo(this);
}

void TabPanel::InsertPage(int index, QWidget* page, const QString& title) {
  if (!RowAlone()) {
    insertTab(index, page, title);
    return;
  }
  changing_ = true;
  // A page that joins the shown panel comes in hidden and empty: Qt marks
  // the area a page covers as needing paint when it joins, and the shown
  // page lies there. The pages' layout gives it its size when it is shown.
  page->hide();
  page->setGeometry(QRect());
  Pages()->insertWidget(index, page);
  tabBar()->insertTab(index, title);
}

QWidget* TabPanel::TakePage(int index) {
  QWidget* page = widget(index);
  if (page == nullptr) return nullptr;
  if (!RowAlone() || count() == 1) {
    removeTab(index);
    return page;
  }
  changing_ = true;
  {
    // QTabWidget answers the page's going by laying itself out anew.
    const QSignalBlocker quiet(Pages());
    Pages()->removeWidget(page);
  }
  tabBar()->removeTab(index);
  // Deleted among the pages, a page would have the panel repaint the shown
  // one; taken out of them first, it goes unseen.
  if (!page->isVisible()) page->setParent(nullptr);
  return page;
}

void TabPanel::SettleTabs() {
  // The tab row asks its panel for a new layout, and once more when it is
  // placed; done now, its repaint joins that of the change instead of
  // following in a later pass.
  for (int pass = 0; pass < 2 && changing_; ++pass) {
    if (QStackedWidget* pages = Pages())
      QCoreApplication::sendPostedEvents(pages, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
  }
  changing_ = false;
}

bool TabPanel::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && changing_) {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QRect row = style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this);
    if (RowAlone() && row.height() == tabBar()->height()) {
      tabBar()->setGeometry(row);
      return true;
    }
  }
  return QTabWidget::event(event);
}

}  // namespace routelark::ui::detail
