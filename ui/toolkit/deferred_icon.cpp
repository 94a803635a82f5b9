// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/deferred_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <memory>

namespace routelark::ui::detail {
namespace {

// Stands in for an icon until a picture is needed. Requests to paint, scale or measure go through
// Icon(), which runs the maker on the first request and hands later ones the kept result. Sizes
// given up front answer availableSizes and isNull without running it.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(std::function<QIcon()> make, QList<QSize> sizes)
      : made_(std::make_shared<Made>(Made{std::move(make), {}, false})), sizes_(std::move(sizes)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return sizes_.isEmpty() ? Icon().availableSizes(mode, state) : sizes_;
  }
  // With sizes given the icon counts as present, even if the maker later returns a null one.
  bool isNull() override { return !sizes_.isEmpty() ? false : Icon().isNull(); }
  // Copies the pointer to the Made, so a clone taken before the first request still shares its
  // result.
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  struct Made {
    std::function<QIcon()> make;
    QIcon icon;
    bool done;
  };
  const QIcon& Icon() {
    // A flag, not a test for a null icon, so a maker that returns a null icon is not run again.
    if (!made_->done) {
      made_->icon = made_->make();
      made_->done = true;
    }
    return made_->icon;
  }
  std::shared_ptr<Made> made_;  // shared by the copies, so it is made once
  QList<QSize> sizes_;
};

}  // namespace

QIcon DeferredIcon(std::function<QIcon()> make, QList<QSize> sizes) {
  // The QIcon takes ownership of the engine.
  return QIcon(new DeferredIconEngine(std::move(make), std::move(sizes)));
}

}  // namespace routelark::ui::detail
