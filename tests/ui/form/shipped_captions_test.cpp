// SPDX-License-Identifier: Apache-2.0
// The caption widths shipped with the program: each is what the font
// measures, and every caption of every model's pages is among them.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <sstream>

#include "tests/ui/form/panel_fixture.h"
#include "ui/toolkit/caption_widths.h"
#include "ui/toolkit/shipped_caption_widths.h"

namespace routelark::ui::testing {
namespace {

class ShippedCaptionsTest : public PanelTest {};

TEST_F(ShippedCaptionsTest, EveryCaptionOfEveryModelIsShipped) {
  TakeCaptionsMeasuredInTheShippedFont();
  for (int model = 0; model < kModelCount; ++model) {
    Configuration config = DefaultConfiguration(model);
    for (int port = 0; port < PortCountOf(model); ++port) {
      for (int t = 0; t < kTrunkCount; ++t) config.portFlag(port, t) = ModelHasTrunk(model, t);
    }
    StartWith(config);
    // Every page of both panels, for every phone port.
    for (int port = 0; port < ItemCount(state.portPanel); ++port) {
      SwitchTab(state.portPanel, port);
      for (int k = 0; k < ItemCount(state.trunkPanel); ++k) SwitchTab(state.trunkPanel, k);
    }
    Stop();
  }
  auto missing = TakeCaptionsMeasuredInTheShippedFont();
  std::sort(missing.begin(), missing.end());
  std::ostringstream lines;
  for (const auto& [key, width] : missing)
    lines << "    {\"" << key.toLatin1().toStdString() << "\", " << width << "},\n";
  EXPECT_TRUE(missing.empty()) << "add to shipped_caption_widths.cpp:\n" << lines.str();
}

// The window looks the same, pixel for pixel, with the shipped widths as
// with every caption measured.
TEST_F(ShippedCaptionsTest, TheWindowLooksAsWithEveryCaptionMeasured) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  for (int t = 0; t < kTrunkCount; ++t) config.portFlag(0, t) = ModelHasTrunk(Model::OBi202, t);
  const auto screen = [&] {
    StartWith(config);
    QWidget* window = MainWindowWidget();
    for (int k = 0; k < 3; ++k) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    Stop();
    return image;
  };
  UseShippedCaptionWidths(false);
  const QImage measured = screen();
  UseShippedCaptionWidths(true);
  TakeCaptionsMeasuredInTheShippedFont();
  const QImage shipped = screen();
  EXPECT_TRUE(TakeCaptionsMeasuredInTheShippedFont().empty()) << "every width came from the table";
  ASSERT_FALSE(shipped.isNull());
  EXPECT_TRUE(shipped == measured);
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
