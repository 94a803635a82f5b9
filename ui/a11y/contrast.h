// SPDX-License-Identifier: Apache-2.0
// Contrast between colours as screen readers' guidelines measure it (the
// relative luminance of sRGB), and colours of a chosen hue made readable on
// the palette's backgrounds. Shared by the toolkit's focus ring and the tool
// windows' coloured texts.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace routelark::ui {

// 0 for black to 1 for white.
inline double RelativeLuminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// 1 (no contrast) to 21 (black on white), from the two luminances.
inline double LuminanceContrast(double la, double lb) {
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline double ContrastRatio(const QColor& a, const QColor& b) {
  return LuminanceContrast(RelativeLuminance(a), RelativeLuminance(b));
}

// The colour of the hue and saturation that stands out from every one of the
// backgrounds by at least the ratio: the colour itself when it does, else
// darkened on light backgrounds or lightened on dark ones just far enough.
// Black or white reach at least 4.58 on any one background.
inline QColor ReadableOn(const QColor& hue, std::initializer_list<QColor> backgrounds,
                         double ratio) {
  // Each background's luminance is worked out once, not at every step.
  std::vector<double> lit;
  lit.reserve(backgrounds.size());
  double luminance = 0;
  for (const QColor& background : backgrounds) {
    lit.push_back(RelativeLuminance(background));
    luminance += lit.back();
  }
  const auto worst = [&lit](const QColor& colour) {
    const double own = RelativeLuminance(colour);
    double lowest = 21;
    for (double other : lit) lowest = std::min(lowest, LuminanceContrast(own, other));
    return lowest;
  };
  luminance /= double(std::max<std::size_t>(1, backgrounds.size()));
  // Above this luminance black contrasts more than white does.
  const bool darken = luminance > 0.179;
  const QColor hsl = hue.toHsl();
  QColor colour = hue.toRgb();
  for (int lightness = hsl.lightness(); worst(colour) < ratio;) {
    lightness += darken ? -1 : 1;
    if (lightness < 0 || lightness > 255) return darken ? QColor(Qt::black) : QColor(Qt::white);
    colour = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
  }
  return colour;
}

}  // namespace routelark::ui
