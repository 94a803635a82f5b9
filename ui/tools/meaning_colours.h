// The colours that carry meaning in the tool windows, taken from the
// palette: a fixed hue per meaning, made to reach 4.5:1 against the
// background it is drawn on, in light and dark schemes alike. Each meaning
// is also said in words; the colour only helps the eye.
#pragma once

#include <QColor>
#include <QPalette>

namespace routelark::ui {

enum class Meaning {
  Reached,     // a tested call reaches a phone, a trunk or the auto attendant
  NotReached,  // a tested call goes nowhere
  Warning,     // the warnings at the end of the listing
  Finding,     // a finding of the dial-plan check
  Advice,      // a rule that never wins or makes callers wait
};

QColor MeaningColour(Meaning meaning, const QPalette& palette);

}  // namespace routelark::ui
