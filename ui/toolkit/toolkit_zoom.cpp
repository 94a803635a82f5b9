// SPDX-License-Identifier: Apache-2.0
// The form drawn larger: the shipped font and every coordinate of the
// controls scaled by one factor, so that the form grows as a whole and no
// caption clips. The factor starts from the desktop's font size and the
// user's zoom steps it further while the window is open.
#include "ui/toolkit/toolkit_zoom.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/toolkit/toolkit_captions.h"
#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui {
namespace {

using detail::Toolkit;

// The desktop's fonts at these sizes and below leave the form as designed.
constexpr double kUsualFontPoints = 11.0;
// The user's zoom: the first step is the form at its actual size.
constexpr std::array<double, 7> kZoomSteps = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
static_assert(kZoomSteps[0] == 1.0 && std::is_sorted(kZoomSteps.begin(), kZoomSteps.end()));

double& DesktopScale() {
  static double scale = 1.0;
  return scale;
}

int& ZoomStep() {
  static int step = 0;
  return step;
}

int Scaled(int designed, double factor) { return int(std::lround(designed * factor)); }

}  // namespace

namespace detail {

double FormScale() { return DesktopScale() * kZoomSteps[std::size_t(ZoomStep())]; }

QRect ScaledRect(const QRect& designed) {
  const double f = FormScale();
  const int left = Scaled(designed.left(), f);
  const int top = Scaled(designed.top(), f);
  // The far edges are scaled too, so that side-by-side controls still meet.
  return QRect(left, top, Scaled(designed.left() + designed.width(), f) - left,
               Scaled(designed.top() + designed.height(), f) - top);
}

void NoteDesktopFont(const QFont& desktop, int logicalDpi) {
  double points = desktop.pointSizeF();
  if (points <= 0 && desktop.pixelSize() > 0 && logicalDpi > 0)
    points = desktop.pixelSize() * 72.0 / logicalDpi;
  DesktopScale() = points > kUsualFontPoints ? points / kUsualFontPoints : 1.0;
  ZoomStep() = 0;
}

}  // namespace detail

double FormZoom() { return detail::FormScale(); }

void detail::ResetZoom() {
  if (ZoomStep() == 0) return;
  ZoomStep() = 0;
  QFont font = QApplication::font();
  font.setPointSizeF(kEmbeddedFontPoints * FormScale());
  QApplication::setFont(font);
}

void Zoom(int steps) {
  const int last = int(kZoomSteps.size()) - 1;
  const int step = steps == 0 ? 0 : std::clamp(ZoomStep() + steps, 0, last);
  if (step == ZoomStep()) return;
  ZoomStep() = step;
  auto& tk = Toolkit();
  QFont font = QApplication::font();
  font.setPointSizeF(detail::kEmbeddedFontPoints * detail::FormScale());
  QApplication::setFont(font);
  // Each control at its designed place and size, scaled, and widened again
  // where its caption asks for it in the larger font.
  for (const auto& [handle, widget] : tk.controls) {
    const auto designed = tk.designed.find(handle);
    if (widget && designed != tk.designed.end())
      widget->setGeometry(detail::ScaledRect(designed->second));
  }
  for (Handle handle : tk.fitted) FitWidthToText(handle);
  if (tk.inner)
    tk.inner->setFixedSize(detail::ScaledRect(QRect(QPoint(), tk.designedInner)).size());
  // The window is fitted to the screen once the menu bar and the layouts
  // have taken in the new font and sizes.
  QTimer::singleShot(0, tk.window, [window = tk.window] {
    if (!window) return;
    detail::FitToScreen(window);
    window->layout()->activate();
    window->adjustSize();
    // Placed once the window has its new size.
    QTimer::singleShot(0, window, [window] {
      if (window) detail::PlaceOnScreen(window);
    });
  });
}

}  // namespace routelark::ui
