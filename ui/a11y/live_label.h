// SPDX-License-Identifier: Apache-2.0
// A line of text whose every change a screen reader is told of while the
// focus stays where the user works: it reads as a status line, its text is
// readable as text, and a new text is sent as the replacement of the old.
#pragma once

#include <QLabel>

namespace routelark::ui {

class LiveLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LiveLabel(QWidget* parent = nullptr);

  // Shows the text and tells a screen reader when it differs from before.
  void SetLiveText(const QString& text);
};

}  // namespace routelark::ui
