#include "ui/toolkit/focus_ring_style.h"

#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/a11y/contrast.h"

namespace routelark::ui {
namespace {

constexpr double kFocusContrast = 3.0;

void DrawRing(const QStyleOption& option, QPainter* painter) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(FocusRingColour(option.palette), 1));
  const QRect& r = option.rect;
  painter->drawRect(r.adjusted(0, 0, -1, -1));
  painter->drawRect(r.adjusted(1, 1, -2, -2));
  painter->restore();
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
    if (element == PE_FrameFocusRect) {
      // Fusion's own is a faint tint; the ring replaces it.
      if (option->state & State_KeyboardFocusChange) DrawRing(*option, painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelLineEdit && (option->state & State_HasFocus)) DrawRing(*option, painter);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && (option->state & State_HasFocus)) DrawRing(*option, painter);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButtonBevel && KeyboardFocus(*option)) DrawRing(*option, painter);
  }
};

}  // namespace

QStyle* CreateProgramStyle() { return new FocusRingStyle; }

QColor FocusRingColour(const QPalette& palette) {
  return ReadableOn(palette.color(QPalette::Highlight),
                    {palette.color(QPalette::Window), palette.color(QPalette::Base),
                     palette.color(QPalette::Button)},
                    kFocusContrast);
}

}  // namespace routelark::ui
