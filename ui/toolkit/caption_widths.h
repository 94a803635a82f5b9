// SPDX-License-Identifier: Apache-2.0
// Caption widths remembered per font and resolution. Every rebuild of a
// panel creates the same few captions again, and measuring one means
// shaping its text.
#pragma once

#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QFont;
class QWidget;

namespace routelark::ui {

// Whether the font is the one the program ships, as installed, at the size
// and resolution its tables are made for.
bool IsShippedFont(const QFont& font, int dpi);

// What is remembered about fonts holds for one application while its fonts
// stay as they are. True when the application is not the one `seen` names:
// `seen` then names it, and `forget` runs when its fonts change and when it
// goes.
bool FollowApplication(QPointer<QGuiApplication>& seen, void (*forget)());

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
