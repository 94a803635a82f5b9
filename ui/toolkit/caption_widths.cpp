// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/caption_widths.h"

#include "ui/toolkit/shipped_caption_widths.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace routelark::ui {
namespace {

struct Widths {
  QFont font;
  int dpi;
  QHash<QString, int> byKey;
  bool shipped;  // the shipped font at its size on a 96 dpi screen
};

bool& UseShipped() {
  static bool use = true;
  return use;
}

std::vector<std::pair<QString, int>>& Unshipped() {
  static std::vector<std::pair<QString, int>> unshipped;
  return unshipped;
}

// What is remembered holds for one application while its fonts stay as they
// are; a new application or a change of fonts starts afresh.
std::vector<Widths>& Remembered() {
  static std::vector<Widths> remembered;
  static QPointer<QGuiApplication> rememberedFor;
  if (FollowApplication(rememberedFor, [] { Remembered().clear(); })) remembered.clear();
  return remembered;
}

}  // namespace

bool FollowApplication(QPointer<QGuiApplication>& seen, void (*forget)()) {
  if (seen == qGuiApp) return false;
  seen = qGuiApp;
  if (qGuiApp) {
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, forget);
    QObject::connect(qGuiApp, &QObject::destroyed, forget);
  }
  return true;
}

// Whether the font is the one the program ships, as installed: the family
// asked for and the one actually drawn are both it, at the shipped size.
bool IsShippedFont(const QFont& font, int dpi) {
  const QString family =
      QString::fromLatin1(kShippedFontFamily.data(), qsizetype(kShippedFontFamily.size()));
  return dpi == kShippedFontDpi && font == QFont(family, kShippedFontPointSize) &&
         QFontInfo(font).family() == family;
}

int RememberedWidth(const QWidget* widget, const QString& key,
                    const std::function<int()>& measure) {
  std::vector<Widths>& remembered = Remembered();
  const QFont& font = widget->font();
  const int dpi = widget->logicalDpiY();
  auto entry = std::find_if(remembered.begin(), remembered.end(),
                            [&](const Widths& w) { return w.dpi == dpi && w.font == font; });
  if (entry == remembered.end()) {
    entry = remembered.insert(remembered.end(), Widths{font, dpi, {}, IsShippedFont(font, dpi)});
  }
  if (const auto found = entry->byKey.constFind(key); found != entry->byKey.cend()) return *found;
  int width = -1;
  if (entry->shipped && UseShipped()) width = ShippedWidth(key.toLatin1().toStdString());
  if (width < 0) {
    width = measure();
    if (entry->shipped) Unshipped().emplace_back(key, width);
  }
  entry->byKey.insert(key, width);
  return width;
}

void UseShippedCaptionWidths(bool use) {
  UseShipped() = use;
  Remembered().clear();
}

std::vector<std::pair<QString, int>> TakeCaptionsMeasuredInTheShippedFont() {
  Remembered().clear();
  return std::exchange(Unshipped(), {});
}

}  // namespace routelark::ui
