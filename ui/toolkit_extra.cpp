#include "ui/toolkit_extra.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace routelark::ui {

void SetTabChain(const std::vector<Handle>& controls) {
  QWidget* previous = nullptr;
  for (Handle control : controls) {
    QWidget* widget = control != 0 ? WidgetOf(control) : nullptr;
    if (widget == nullptr || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

namespace {

// Caption widths measured so far, per font and resolution. They hold for
// one application while its fonts stay as they are.
struct CaptionWidths {
  QFont font;
  int dpi;
  QHash<QString, int> widths;
};

std::vector<CaptionWidths>& MeasuredCaptions() {
  static std::vector<CaptionWidths> measured;
  static QPointer<QGuiApplication> measuredFor;
  if (measuredFor != qGuiApp) {
    measured.clear();
    measuredFor = qGuiApp;
    if (qGuiApp) QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { MeasuredCaptions().clear(); });
  }
  return measured;
}

// The width of a check box's caption in its font. Every rebuild of a panel
// measures the same few captions again, and measuring means shaping the
// text, so each is measured once.
int CaptionWidth(const QCheckBox* box) {
  std::vector<CaptionWidths>& measured = MeasuredCaptions();
  const QFont& font = box->font();
  const int dpi = box->logicalDpiY();
  auto entry = std::find_if(measured.begin(), measured.end(),
                            [&](const CaptionWidths& m) { return m.dpi == dpi && m.font == font; });
  if (entry == measured.end()) entry = measured.insert(measured.end(), CaptionWidths{font, dpi, {}});
  const QString text = box->text();
  if (const auto found = entry->widths.constFind(text); found != entry->widths.cend()) return *found;
  const int width = box->fontMetrics().size(Qt::TextShowMnemonic, text).width();
  entry->widths.insert(text, width);
  return width;
}

// The width at which the caption is drawn whole: a check box draws it right
// of its indicator and clips it at its own right edge.
int WidthForCaption(QWidget* widget) {
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return caption.x() + CaptionWidth(box) + 1;
  }
  return widget->sizeHint().width();
}

}  // namespace

void FitWidthToText(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  const int needed = WidthForCaption(widget);
  if (needed > widget->width()) widget->resize(needed, widget->height());
}

void AlignTextTop(Handle label) {
  if (auto* widget = qobject_cast<QLabel*>(WidgetOf(label))) {
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
}

Handle CreateTopLabel(int x, int y, int w, int h, std::string_view text) {
  const Handle label = CreateLabel(x, y, w, h, text);
  AlignTextTop(label);
  FitWidthToText(label);
  return label;
}

}  // namespace routelark::ui
