// Caption widths remembered per font and resolution. Every rebuild of a
// panel creates the same few captions again, and measuring one means
// shaping its text.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace routelark::ui {

// The width that `measure` gives for the key in the widget's font and
// resolution: measured the first time, remembered after that while the
// application and its fonts stay the same. The key must name everything
// else the width depends on.
int RememberedWidth(const QWidget* widget, const QString& key, const std::function<int()>& measure);

}  // namespace routelark::ui
