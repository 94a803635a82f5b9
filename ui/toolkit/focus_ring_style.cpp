// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/focus_ring_style.h"

#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

#include "ui/a11y/contrast.h"
#include "ui/toolkit/caption_glyphs.h"
#include "ui/toolkit/deferred_icon.h"
#include "ui/toolkit/style_lines.h"

namespace routelark::ui {
namespace {

constexpr double kFocusContrast = 3.0;
constexpr double kBoundaryContrast = 3.0;

// The outline of an enabled control's box in BoundaryColour, over the
// style's own, which is a darkened window colour: faint on a light window
// and gone on a black one.
void DrawBoundary(const QStyleOption& option, QPainter* painter) {
  if (option.state & QStyle::State_Enabled)
    DrawOutline(painter, option.rect, BoundaryColour(option.palette));
}

// The boxes whose edge is a control's boundary: a check box's indicator, a
// text field's or list's frame, a button's or drop-down's panel.
bool IsControlBox(QStyle::PrimitiveElement element) {
  return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_FrameLineEdit ||
         element == QStyle::PE_Frame || element == QStyle::PE_PanelButtonCommand;
}

void DrawRing(const QStyleOption& option, QPainter* painter) {
  const QColor colour = FocusRingColour(option.palette);
  DrawOutline(painter, option.rect, colour);
  DrawOutline(painter, option.rect.adjusted(1, 1, -1, -1), colour);
}

// A check box's indicator looks the same wherever it stands for the same
// state, size and palette; Fusion draws it with a gradient and a path each
// time, so each look is drawn once into a picture and copied after that.
// Only where the painter copies a picture exactly: moved by whole pixels, not
// scaled, opaque.
bool& RememberPictures() {
  static bool remember = true;
  return remember;
}

bool DrawRememberedIndicator(const QProxyStyle& style, const QStyleOption& option,
                             QPainter* painter, const QWidget* widget) {
  if (!RememberPictures() || painter->transform().type() > QTransform::TxTranslate ||
      painter->opacity() != 1.0 ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver || option.rect.isEmpty() ||
      painter->device() == nullptr) {
    return false;
  }
  // A copy lands on whole pixels only at a whole scale and a whole offset.
  const qreal ratio = painter->device()->devicePixelRatio();
  const QTransform& moved = painter->transform();
  if (ratio != std::floor(ratio) || moved.dx() != std::floor(moved.dx()) ||
      moved.dy() != std::floor(moved.dy())) {
    return false;
  }
  const QString key = QString("routelark-indicator-%1-%2x%3-%4-%5")
                          .arg(uint(option.state))
                          .arg(option.rect.width())
                          .arg(option.rect.height())
                          .arg(option.palette.cacheKey())
                          .arg(ratio);
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    QImage image(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter onImage(&image);
    QStyleOptionButton at;
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option)) {
      at = *button;
    } else {
      static_cast<QStyleOption&>(at) = option;
    }
    at.rect = QRect(QPoint(0, 0), option.rect.size());
    style.QProxyStyle::drawPrimitive(QStyle::PE_IndicatorCheckBox, &at, &onImage, widget);
    onImage.end();
    picture = QPixmap::fromImage(image);
    QPixmapCache::insert(key, picture);
  }
  painter->drawPixmap(option.rect.topLeft(), picture);
  return true;
}

bool KeyboardFocus(const QStyleOption& option) {
  return (option.state & QStyle::State_HasFocus) &&
         (option.state & QStyle::State_KeyboardFocusChange);
}

class FocusRingStyle : public QProxyStyle {
 public:
  FocusRingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (const auto* pane = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
        element == PE_FrameTabWidget && pane != nullptr &&
        DrawTabPane(painter, *pane, *baseStyle()))
      return;
    if (element == PE_FrameFocusRect) {
      // Fusion's own is a faint tint; the ring replaces it.
      if (option->state & State_KeyboardFocusChange) DrawRing(*option, painter);
      return;
    }
    if (element != PE_IndicatorCheckBox ||
        !DrawRememberedIndicator(*this, *option, painter, widget))
      QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (IsControlBox(element)) DrawBoundary(*option, painter);
    if (element == PE_PanelLineEdit && (option->state & State_HasFocus)) DrawRing(*option, painter);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && (option->state & State_HasFocus)) DrawRing(*option, painter);
  }

  // The menu bar's button for items that do not fit is made with it and
  // shown only on a narrow window; its picture is decoded when it is.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (option != nullptr || (icon != SP_ToolBarHorizontalExtensionButton &&
                              icon != SP_ToolBarVerticalExtensionButton)) {
      return QProxyStyle::standardIcon(icon, option, widget);
    }
    // Without an option the base style takes the application's direction,
    // not the widget's, so nothing else is needed later.
    QPointer<const QStyle> base(baseStyle());
    return detail::DeferredIcon([base, icon] {
      return base != nullptr ? base->standardIcon(icon, nullptr, nullptr) : QIcon();
    });
  }

  // A caption shipped shaped is drawn from its glyphs, as Fusion would
  // draw it: in the palette's colour for the role, else in the painter's.
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                    bool enabled, const QString& text, QPalette::ColorRole role) const override {
    if (text.isEmpty()) return;
    const QPen pen = painter->pen();
    if (role != QPalette::NoRole) painter->setPen(QPen(palette.brush(role), pen.widthF()));
    const bool drawn = DrawShippedCaption(painter, rect, flags, text);
    painter->setPen(pen);
    if (!drawn) QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // A raised or sunken panel's edges, as Qt's shaded panel draws them.
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        element == CE_ShapedFrame && frame != nullptr && frame->frameShape == QFrame::Panel &&
        (frame->state & (State_Sunken | State_Raised))) {
      DrawShadePanel(painter, frame->rect, frame->palette, bool(frame->state & State_Sunken),
                     frame->lineWidth);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButtonBevel && KeyboardFocus(*option)) DrawRing(*option, painter);
  }
};

}  // namespace

QStyle* CreateProgramStyle() { return new FocusRingStyle; }

void RememberIndicatorPictures(bool remember) { RememberPictures() = remember; }

QColor BoundaryColour(const QPalette& palette) {
  // Asked for at every control drawn: the last palette's answer is kept.
  static qint64 lastPalette = -1;
  static QColor lastColour;
  const QColor window = palette.color(QPalette::Window);
  const QColor base = palette.color(QPalette::Base);
  const QColor button = palette.color(QPalette::Button);
  static QColor lastWindow, lastBase, lastButton;
  if (palette.cacheKey() != lastPalette || window != lastWindow || base != lastBase ||
      button != lastButton) {
    lastColour = ReadableOn(window.darker(140), {window, base, button}, kBoundaryContrast);
    lastPalette = palette.cacheKey();
    lastWindow = window;
    lastBase = base;
    lastButton = button;
  }
  return lastColour;
}

QColor FocusRingColour(const QPalette& palette) {
  // The ring takes the place of a boundary, so it stands out from that too.
  return ReadableOn(palette.color(QPalette::Highlight),
                    {palette.color(QPalette::Window), palette.color(QPalette::Base),
                     palette.color(QPalette::Button), BoundaryColour(palette)},
                    kFocusContrast);
}

}  // namespace routelark::ui
