#include "ui/toolkit/caption_widths.h"

#include <QFont>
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
};

// What is remembered holds for one application while its fonts stay as they
// are; a new application or a change of fonts starts afresh.
std::vector<Widths>& Remembered() {
  static std::vector<Widths> remembered;
  static QPointer<QGuiApplication> rememberedFor;
  if (rememberedFor != qGuiApp) {
    remembered.clear();
    rememberedFor = qGuiApp;
    if (qGuiApp)
      QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged,
                       [] { Remembered().clear(); });
  }
  return remembered;
}

}  // namespace

int RememberedWidth(const QWidget* widget, const QString& key,
                    const std::function<int()>& measure) {
  std::vector<Widths>& remembered = Remembered();
  const QFont& font = widget->font();
  const int dpi = widget->logicalDpiY();
  auto entry = std::find_if(remembered.begin(), remembered.end(),
                            [&](const Widths& w) { return w.dpi == dpi && w.font == font; });
  if (entry == remembered.end()) entry = remembered.insert(remembered.end(), Widths{font, dpi, {}});
  if (const auto found = entry->byKey.constFind(key); found != entry->byKey.cend()) return *found;
  const int width = measure();
  entry->byKey.insert(key, width);
  return width;
}

}  // namespace routelark::ui
