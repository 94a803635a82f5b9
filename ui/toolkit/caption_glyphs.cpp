// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/caption_glyphs.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <charconv>
#include <optional>

#include "ui/toolkit/caption_widths.h"
#include "ui/toolkit/shipped_caption_glyphs.h"

namespace routelark::ui {
namespace {

// The flags that only place one line of text in its rectangle.
constexpr int kPlacingFlags =
    Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute | Qt::AlignTop |
    Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs |
    Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextDontClip | Qt::TextForceLeftToRight;

bool& UseShipped() {
  static bool use = true;
  return use;
}

std::vector<QString>& Unshipped() {
  static std::vector<QString> unshipped;
  return unshipped;
}

// The last font asked about and whether it is the shipped one, for the
// application it was asked in.
struct FontAnswer {
  QFont font;
  bool shipped = false;
};
std::optional<FontAnswer>& LastFont() {
  static std::optional<FontAnswer> last;
  static QPointer<QGuiApplication> askedIn;
  if (FollowApplication(askedIn, [] { LastFont().reset(); })) last.reset();
  return last;
}

bool DrawsShippedFont(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (device == nullptr || device->logicalDpiX() != device->logicalDpiY()) return false;
  std::optional<FontAnswer>& last = LastFont();
  const QFont& font = painter.font();
  if (!last || last->font != font)
    last = FontAnswer{font, IsShippedFont(font, device->logicalDpiY())};
  return last->shipped;
}

// A text the table may hold: printable Latin-1, nothing that Qt's layout
// would turn into a mnemonic, a tab stop or another line.
bool PlainCaption(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() > 0xff || c == '&' || c == QChar(0x7f)) return false;
  }
  return !text.isEmpty();
}

struct Glyphs {
  QList<quint32> indexes;
  QList<QPointF> places;  // on the baseline, from the caption's start
};

Glyphs Parse(std::string_view glyphs) {
  Glyphs parsed;
  const char* at = glyphs.data();
  const char* end = at + glyphs.size();
  while (at < end) {
    quint32 index = 0;
    int x = 0;
    at = std::from_chars(at, end, index).ptr + 1;  // past ':'
    at = std::from_chars(at, end, x).ptr + 1;      // past ' '
    parsed.indexes.append(index);
    parsed.places.append(QPointF(x / 64.0, 0));
  }
  return parsed;
}

}  // namespace

bool DrawShippedCaption(QPainter* painter, const QRect& rect, int flags, const QString& text) {
  if (!UseShipped() || (flags & ~kPlacingFlags) != 0 || !painter->isActive() ||
      painter->paintEngine()->type() != QPaintEngine::Raster ||
      painter->transform().type() > QTransform::TxTranslate ||
      painter->device()->devicePixelRatio() != 1 || painter->layoutDirection() != Qt::LeftToRight ||
      painter->pen().style() == Qt::NoPen || !PlainCaption(text) || !DrawsShippedFont(*painter)) {
    return false;
  }
  const QByteArray latin1 = text.toLatin1();
  const ShippedCaptionGlyphs* entry =
      ShippedGlyphs(std::string_view(latin1.constData(), std::size_t(latin1.size())));
  if (entry == nullptr) {
    Unshipped().push_back(text);
    return false;
  }
  // The one line's box as Qt's text layout makes it: as tall as the font's
  // ascent and descent, as wide as the caption's advance, aligned in the
  // rectangle, and clipped to it where it does not fit.
  const QFontMetricsF metrics(painter->font());
  const qreal ascent = metrics.ascent();
  const qreal height = ascent + metrics.descent();
  // The box is as wide as the glyphs reach; the line is placed by how far
  // they move the pen.
  const qreal width = entry->width / 64.0;
  const qreal advance = entry->advance / 64.0;
  const auto across = [&](qreal wide) {
    if (flags & Qt::AlignRight) return rect.width() - wide;
    if (flags & Qt::AlignHCenter) return (rect.width() - wide) / 2;
    return qreal(0);
  };
  qreal dy = 0;
  if (flags & Qt::AlignBottom) {
    dy = rect.height() - height;
  } else if (flags & Qt::AlignVCenter) {
    dy = (rect.height() - height) / 2;
  }
  const bool clip =
      !(flags & Qt::TextDontClip) &&
      !QRectF(rect).contains(QRectF(rect.x() + across(width), rect.y() + dy, width, height));
  if (clip) {
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
  }
  const qreal dx = across(advance);
  // The layout starts the line on a whole 1/64 pixel, cut towards zero, and
  // puts the baseline an ascent below.
  const qreal x = int((rect.x() + dx) * 64) / 64.0;
  const qreal baseline = int((rect.y() + dy) * 64) / 64.0 + ascent;
  Glyphs glyphs = Parse(entry->glyphs);
  QGlyphRun run;
  run.setRawFont(QRawFont::fromFont(painter->font(), QFontDatabase::Latin));
  run.setGlyphIndexes(glyphs.indexes);
  run.setPositions(glyphs.places);
  painter->drawGlyphRun(QPointF(x, baseline), run);
  if (clip) painter->restore();
  return true;
}

std::vector<QString> TakeCaptionsDrawnUnshipped() { return std::exchange(Unshipped(), {}); }

void UseShippedCaptionGlyphs(bool use) { UseShipped() = use; }

}  // namespace routelark::ui
