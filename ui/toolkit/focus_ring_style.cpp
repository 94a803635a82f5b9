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
constexpr double kBoundaryContrast = 3.0;

// The outline of an enabled control's box in BoundaryColour, over the
// style's own, which is a darkened window colour: faint on a light window
// and gone on a black one.
void DrawBoundary(const QStyleOption& option, QPainter* painter) {
  if (!(option.state & QStyle::State_Enabled)) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(BoundaryColour(option.palette), 1));
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

// The boxes whose edge is a control's boundary: a check box's indicator, a
// text field's or list's frame, a button's or drop-down's panel.
bool IsControlBox(QStyle::PrimitiveElement element) {
  return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_FrameLineEdit ||
         element == QStyle::PE_Frame || element == QStyle::PE_PanelButtonCommand;
}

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
    if (IsControlBox(element)) DrawBoundary(*option, painter);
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

QColor BoundaryColour(const QPalette& palette) {
  return ReadableOn(palette.color(QPalette::Window).darker(140),
                    {palette.color(QPalette::Window), palette.color(QPalette::Base),
                     palette.color(QPalette::Button)},
                    kBoundaryContrast);
}

QColor FocusRingColour(const QPalette& palette) {
  // The ring takes the place of a boundary, so it stands out from that too.
  return ReadableOn(palette.color(QPalette::Highlight),
                    {palette.color(QPalette::Window), palette.color(QPalette::Base),
                     palette.color(QPalette::Button), BoundaryColour(palette)},
                    kFocusContrast);
}

}  // namespace routelark::ui
