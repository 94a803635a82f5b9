// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/toolkit_captions.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include "ui/toolkit/caption_widths.h"
#include "ui/toolkit/toolkit_internal.h"
#include "ui/toolkit/toolkit_keep.h"

namespace routelark::ui {

namespace {

// The width at which the caption is drawn whole: a check box draws it right
// of its indicator and clips it at its own right edge.
int WidthForCaption(QWidget* widget) {
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    const QString text = box->text();
    return caption.x() + 1 + RememberedWidth(box, "box " + text, [box, &text] {
             return box->fontMetrics().size(Qt::TextShowMnemonic, text).width();
           });
  }
  // A label showing one line of plain text is as wide as that text, its
  // margins, its indent and its frame, and no narrower than it may be.
  auto* label = qobject_cast<QLabel*>(widget);
  if (label && label->textFormat() == Qt::PlainText && !label->wordWrap() &&
      !label->text().isEmpty()) {
    const QMargins margins = label->contentsMargins();
    const QString key = QString("label %1 %2 %3 %4 %5 %6 %7 ")
                            .arg(int(label->alignment()))
                            .arg(label->margin())
                            .arg(label->indent())
                            .arg(label->frameWidth())
                            .arg(margins.left())
                            .arg(margins.right())
                            .arg(label->minimumWidth()) +
                        label->text();
    return RememberedWidth(label, key, [label] { return label->sizeHint().width(); });
  }
  return widget->sizeHint().width();
}

}  // namespace

void FitWidthToText(Handle control) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  detail::Toolkit().fitted.insert(control);
  const int needed = WidthForCaption(widget);
  if (auto* kept = detail::KeptState(control)) {
    if (needed > kept->geometry.width()) kept->geometry.setWidth(needed);
  } else if (needed > widget->width()) {
    widget->resize(needed, widget->height());
  }
}

void AlignTextTop(Handle label) {
  constexpr Qt::Alignment kTop = Qt::AlignLeft | Qt::AlignTop;
  if (auto* widget = qobject_cast<QLabel*>(WidgetOf(label)); widget && widget->alignment() != kTop)
    widget->setAlignment(kTop);
}

Handle CreateTopLabel(int x, int y, int w, int h, std::string_view text) {
  return KeepTopLabel(0, x, y, w, h, text);
}

Handle KeepTopLabel(Handle kept, int x, int y, int w, int h, std::string_view text) {
  const Handle label = KeepLabel(kept, x, y, w, h, text);
  AlignTextTop(label);
  FitWidthToText(label);
  return label;
}

}  // namespace routelark::ui
