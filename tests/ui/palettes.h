// SPDX-License-Identifier: Apache-2.0
// Light, dark and high-contrast colour schemes for the window tests, and a
// scope that puts one on the whole application and restores the one before.
#pragma once

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace routelark::ui::testing {

// The style's own scheme: what the program shows without a desktop theme.
inline QPalette LightPalette() { return QApplication::style()->standardPalette(); }

// A dark desktop scheme of the common kind: grey-black surfaces, light text,
// a mid blue highlight.
inline QPalette DarkPalette() {
  QPalette dark;
  const QColor text(0xe6, 0xe6, 0xe6);
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::BrightText, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
  dark.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4a));
  dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
  dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
  dark.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1a));
  dark.setColor(QPalette::Shadow, Qt::black);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(0x7f, 0x7f, 0x7f));
  }
  return dark;
}

// A high-contrast scheme: text in one colour on surfaces of the other, a
// highlight of its own, and the 3D shades as the themes set them.
inline QPalette HighContrastPalette(const QColor& surface, const QColor& ink,
                                    const QColor& highlight) {
  QPalette contrast;
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                   QPalette::Button, QPalette::ToolTipBase}) {
    contrast.setColor(role, surface);
  }
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
        QPalette::BrightText, QPalette::PlaceholderText, QPalette::Light, QPalette::Dark}) {
    contrast.setColor(role, ink);
  }
  contrast.setColor(QPalette::Midlight, surface);
  contrast.setColor(QPalette::Mid, surface);
  contrast.setColor(QPalette::Shadow, ink);
  contrast.setColor(QPalette::Highlight, highlight);
  contrast.setColor(QPalette::HighlightedText, surface);
  return contrast;
}
inline QPalette HighContrastBlackPalette() {
  return HighContrastPalette(Qt::black, Qt::white, QColor(0x1a, 0xeb, 0xff));
}
inline QPalette HighContrastWhitePalette() {
  return HighContrastPalette(Qt::white, Qt::black, QColor(0x00, 0x00, 0x9f));
}

struct NamedPalette {
  const char* name;
  QPalette (*make)();
};
inline constexpr NamedPalette kSchemes[] = {{"light", LightPalette},
                                            {"dark", DarkPalette},
                                            {"high-contrast black", HighContrastBlackPalette},
                                            {"high-contrast white", HighContrastWhitePalette}};

class ApplicationPalette {
 public:
  explicit ApplicationPalette(const QPalette& palette) : before_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~ApplicationPalette() { QApplication::setPalette(before_); }
  ApplicationPalette(const ApplicationPalette&) = delete;
  ApplicationPalette& operator=(const ApplicationPalette&) = delete;

 private:
  QPalette before_;
};

}  // namespace routelark::ui::testing
