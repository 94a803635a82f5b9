// SPDX-License-Identifier: Apache-2.0
// The caption widths and shaped captions shipped with the program: each is
// what the font measures and shapes, every caption of every model's pages
// is among them, and the window looks as without them and without the
// style's filled lines.
#include <QApplication>
#include <QCheckBox>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <sstream>

#include "tests/ui/form/panel_fixture.h"
#include "ui/toolkit/caption_glyphs.h"
#include "ui/toolkit/caption_widths.h"
#include "ui/toolkit/shipped_caption_glyphs.h"
#include "ui/toolkit/shipped_caption_widths.h"
#include "ui/toolkit/style_lines.h"

namespace routelark::ui::testing {
namespace {

class ShippedCaptionsTest : public PanelTest {};

// The table line for the caption as Qt's text layout shapes it in the
// shipped font, or "" when it is not one line of glyphs of the font itself
// on one baseline.
std::string ShapedLine(const QString& text) {
  const QFont font = QApplication::font();
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1 || runs[0].rawFont() != QRawFont::fromFont(font, QFontDatabase::Latin)) {
    return {};
  }
  std::ostringstream out;
  out << "    {\"" << text.toLatin1().toStdString() << "\", "
      << qRound(line.naturalTextWidth() * 64) << ", " << qRound(line.horizontalAdvance() * 64)
      << ", \"";
  const QList<quint32> glyphs = runs[0].glyphIndexes();
  const QList<QPointF> places = runs[0].positions();
  for (qsizetype k = 0; k < glyphs.size(); ++k) {
    if (places[k].y() != line.ascent()) return {};
    out << (k ? " " : "") << glyphs[k] << ':' << qRound(places[k].x() * 64);
  }
  out << "\"},";
  return out.str();
}

TEST_F(ShippedCaptionsTest, EveryCaptionOfEveryModelIsShipped) {
  TakeCaptionsMeasuredInTheShippedFont();
  TakeCaptionsDrawnUnshipped();
  for (int model = 0; model < kModelCount; ++model) {
    Configuration config = DefaultConfiguration(model);
    for (int port = 0; port < PortCountOf(model); ++port) {
      for (int t = 0; t < kTrunkCount; ++t) config.portFlag(port, t) = ModelHasTrunk(model, t);
    }
    StartWith(config);
    // Every page of both panels, for every phone port, measured and drawn.
    for (int port = 0; port < ItemCount(state.portPanel); ++port) {
      SwitchTab(state.portPanel, port);
      for (int k = 0; k < ItemCount(state.trunkPanel); ++k) {
        SwitchTab(state.trunkPanel, k);
        MainWindowWidget()->grab();
      }
    }
    Stop();
  }
  auto missing = TakeCaptionsMeasuredInTheShippedFont();
  std::sort(missing.begin(), missing.end());
  std::ostringstream lines;
  for (const auto& [key, width] : missing)
    lines << "    {\"" << key.toLatin1().toStdString() << "\", " << width << "},\n";
  EXPECT_TRUE(missing.empty()) << "add to shipped_caption_widths.cpp:\n" << lines.str();

  std::vector<std::string> unshaped;
  for (const QString& text : TakeCaptionsDrawnUnshipped()) {
    if (const std::string line = ShapedLine(text); !line.empty()) unshaped.push_back(line);
  }
  std::sort(unshaped.begin(), unshaped.end());
  unshaped.erase(std::unique(unshaped.begin(), unshaped.end()), unshaped.end());
  std::ostringstream shapedLines;
  for (const std::string& line : unshaped) shapedLines << line << "\n";
  EXPECT_TRUE(unshaped.empty()) << "add to shipped_caption_glyphs.cpp:\n" << shapedLines.str();
}

TEST(ShippedCaptionGlyphs, EachIsWhatTheShippedFontShapes) {
  ASSERT_TRUE(IsShippedFont(QApplication::font(), QCheckBox().logicalDpiY()));
  ASSERT_FALSE(ShippedGlyphTable().empty());
  for (const ShippedCaptionGlyphs& entry : ShippedGlyphTable()) {
    std::ostringstream line;
    line << "    {\"" << entry.text << "\", " << entry.width << ", " << entry.advance << ", \""
         << entry.glyphs << "\"},";
    EXPECT_EQ(ShapedLine(QString::fromLatin1(entry.text.data(), qsizetype(entry.text.size()))),
              line.str());
  }
}

// The window looks the same, pixel for pixel, on every page of both panels
// and with a port's captions greyed out, with the shipped widths and glyphs
// and the style's filled lines as with every caption measured and shaped
// and every line drawn by Qt.
TEST_F(ShippedCaptionsTest, TheWindowLooksAsWithEveryCaptionShapedAndEveryLineDrawnByQt) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  for (int t = 0; t < kTrunkCount; ++t) config.portFlag(0, t) = ModelHasTrunk(Model::OBi202, t);
  const auto screens = [&] {
    StartWith(config);
    QWidget* window = MainWindowWidget();
    const auto settle = [] {
      for (int k = 0; k < 3; ++k) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
      }
    };
    settle();
    std::vector<QImage> images{window->screen()->grabWindow(window->winId()).toImage()};
    for (int port = 0; port < ItemCount(state.portPanel); ++port) {
      SwitchTab(state.portPanel, port);
      for (int k = 0; k < ItemCount(state.trunkPanel); ++k) {
        SwitchTab(state.trunkPanel, k);
        settle();
        images.push_back(window->grab().toImage());
      }
    }
    Stop();
    return images;
  };
  UseShippedCaptionWidths(false);
  UseShippedCaptionGlyphs(false);
  FillStyleLines(false);
  const std::vector<QImage> measured = screens();
  UseShippedCaptionWidths(true);
  UseShippedCaptionGlyphs(true);
  FillStyleLines(true);
  TakeCaptionsMeasuredInTheShippedFont();
  TakeCaptionsDrawnUnshipped();
  const std::vector<QImage> shipped = screens();
  EXPECT_TRUE(TakeCaptionsMeasuredInTheShippedFont().empty()) << "every width came from the table";
  EXPECT_TRUE(TakeCaptionsDrawnUnshipped().empty()) << "every caption came from the table";
  ASSERT_EQ(shipped.size(), measured.size());
  ASSERT_GT(shipped.size(), 2u);
  for (std::size_t k = 0; k < shipped.size(); ++k) {
    ASSERT_FALSE(shipped[k].isNull());
    EXPECT_TRUE(shipped[k] == measured[k]) << "screen " << k;
  }
}

// "box TEXT" is a check box's caption, "label ALIGN MARGIN INDENT FRAME LEFT
// RIGHT MINWIDTH TEXT" a label's.
int Measured(const QString& key) {
  if (key.startsWith("box ")) {
    QCheckBox box;
    const QString text = key.mid(4);
    return box.fontMetrics().size(Qt::TextShowMnemonic, text).width();
  }
  const QStringList parts = key.split(' ');
  if (parts.size() < 9 || parts[0] != "label") return -1;
  QLabel label;
  label.setTextFormat(Qt::PlainText);
  label.setAlignment(Qt::Alignment(parts[1].toInt()));
  label.setMargin(parts[2].toInt());
  label.setIndent(parts[3].toInt());
  label.setContentsMargins(parts[5].toInt(), 0, parts[6].toInt(), 0);
  label.setMinimumWidth(parts[7].toInt());
  label.setText(parts.mid(8).join(' '));
  return parts[4].toInt() == 0 ? label.sizeHint().width() : -1;
}

TEST(ShippedCaptionWidths, EachIsWhatTheShippedFontMeasures) {
  const QFont font = QApplication::font();
  ASSERT_EQ(font.family().toStdString(), kShippedFontFamily);
  ASSERT_EQ(font.pointSize(), kShippedFontPointSize);
  ASSERT_FALSE(ShippedWidths().empty());
  for (const ShippedCaptionWidth& entry : ShippedWidths()) {
    const QString key = QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size()));
    EXPECT_EQ(Measured(key), entry.width) << key.toStdString();
  }
}

}  // namespace
}  // namespace routelark::ui::testing
