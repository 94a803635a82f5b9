// SPDX-License-Identifier: Apache-2.0
// Caption widths remembered per font and resolution. Every rebuild of a
// panel creates the same few captions again, and measuring one means
// shaping its text.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace routelark::ui {

// The width that `measure` gives for the key in the widget's font and
// resolution: measured the first time, remembered after that while the
// application and its fonts stay the same. The key must name everything
// else the width depends on.
// In the shipped font the width comes from the table of
// shipped_caption_widths.h when it holds the key.
int RememberedWidth(const QWidget* widget, const QString& key, const std::function<int()>& measure);

// For tests: the captions measured in the shipped font because the table
// lacks them, with their widths, in the order measured since the last
// call; every width remembered so far is forgotten.
std::vector<std::pair<QString, int>> TakeCaptionsMeasuredInTheShippedFont();
// For tests: measures every caption when false, as if the table were empty.
void UseShippedCaptionWidths(bool use);

}  // namespace routelark::ui
