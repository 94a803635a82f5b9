// SPDX-License-Identifier: Apache-2.0
// The colours that carry meaning in the tool windows, taken from the
// palette: a fixed hue per meaning, made to reach 4.5:1 against the
// background it is drawn on, in light and dark schemes alike. Each meaning
// is also said in words; the colour only helps the eye.
#pragma once

#include <QColor>
#include <QPalette>

class QTabWidget;

namespace routelark::ui {

enum class Meaning {
  Reached,     // a tested call reaches a phone, a trunk or the auto attendant
  NotReached,  // a tested call goes nowhere
  Warning,     // the warnings at the end of the listing
  Finding,     // a finding of the dial-plan check
  Advice,      // a rule that never wins or makes callers wait
};

// The meaning's colour on the background of its place in the palette: an
// outcome on the window, the listing's and the findings' texts on the base
// (and the alternate base of a list's other rows).
QColor MeaningColour(Meaning meaning, const QPalette& palette);
// The meaning's colour on the background given, where the style draws the
// place otherwise than in a colour of the palette.
QColor MeaningColourOn(Meaning meaning, const QColor& background);
// The colour that the tab widget's style fills its pages with.
QColor TabPageColour(const QTabWidget* tabs);

}  // namespace routelark::ui
