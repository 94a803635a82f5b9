// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/preview_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "dialplan/checks/check_generation.h"
#include "generate/run.h"
#include "model/shortened_text.h"
#include "ui/tools/latin1_text.h"
#include "ui/tools/main_pane_splitter.h"
#include "ui/tools/meaning_colours.h"
#include "ui/tools/rule_weigher.h"
#include "ui/tools/tool_window_frame.h"

namespace routelark::ui {
namespace {

constexpr int kDefaultWidth = 660;
constexpr int kDefaultHeight = 725;
constexpr int kFindingsHeight = 110;
constexpr std::string_view kTextKind = "Text";
constexpr const char* kNoFindings = "No findings";
constexpr const char* kNotWeighed = "Not weighed until every map reads";
constexpr const char* kWeighing = "Weighing the rules...";
// A line longer than this (a value of megabytes from an edited file) shows
// its start and how much is left out: laying out the whole of it would
// take seconds and gigabytes. Copy Listing still copies every byte.
constexpr std::size_t kShownLineLimit = 20'000;
constexpr std::string_view kCutNote = "; Copy Listing copies them all";

// The listing as the view shows it: the same lines without their CR, each
// longer one cut at kShownLineLimit.
QString ShownListing(std::string bytes) {
  std::erase(bytes, '\r');
  std::string shown;
  shown.reserve(std::min(bytes.size(), std::size_t(1) << 20));
  for (std::size_t at = 0; at <= bytes.size();) {
    std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    shown += Shortened(std::string_view(bytes).substr(at, end - at), kShownLineLimit, kCutNote);
    if (end < bytes.size()) shown += '\n';
    at = end + 1;
  }
  return Latin1(shown);
}

// Where the warnings' part of a listing with `warningCount` warnings
// begins: the empty lines before the "Warnings:" line, which stands the
// warnings' count of lines before the end.
qsizetype WarningsStart(const QString& text, std::size_t warningCount) {
  if (warningCount == 0) return text.size();
  qsizetype at = text.endsWith('\n') ? text.size() - 1 : text.size();
  for (std::size_t k = 0; k <= warningCount && at > 0; ++k) at = text.lastIndexOf('\n', at - 1);
  ++at;
  while (at >= 2 && text[at - 1] == '\n' && text[at - 2] == '\n') --at;
  return at;
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
  setObjectName("PreviewWindow");
  setWindowTitle("Preview Output");
  MakeToolWindow(this);
  resize(kDefaultWidth, mainWindow ? mainWindow->height() : kDefaultHeight);

  listing_ = new QPlainTextEdit;
  listing_->setObjectName("listing");
  listing_->setAccessibleName("Output listing");
  listing_->setReadOnly(true);
  // The listing is edited in place as the form changes: no steps are kept.
  listing_->setUndoRedoEnabled(false);
  // Read-only, yet the keys move through it and select, as in a viewer.
  listing_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  listing_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The one monospace face: the shipped font is a proportional one. A point
  // above the shipped font's size keeps the two alike on screen.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(font().pointSize() + 1);
  listing_->setFont(fixed);

  findings_ = new QListWidget;
  findings_->setObjectName("findings");
  findings_->setAccessibleName("Dial-plan check findings");

  auto* checkPane = new QWidget;
  auto* checkLayout = new QVBoxLayout(checkPane);
  checkLayout->setContentsMargins(0, 0, 0, 0);
  auto* checkCaption = new QLabel("&Dial-plan check:");
  checkCaption->setBuddy(findings_);
  checkLayout->addWidget(checkCaption);
  checkLayout->addWidget(findings_);

  weighing_ = std::make_unique<RulesWeighing>(this, [this] { return WeighRules(); });
  ruleFindings_ = new QListWidget;
  ruleFindings_->setObjectName("ruleFindings");
  ruleFindings_->setAccessibleName("Rules that never win or make callers wait");
  auto* rulePane = new QWidget;
  auto* ruleLayout = new QVBoxLayout(rulePane);
  ruleLayout->setContentsMargins(0, 0, 0, 0);
  auto* ruleCaption = new QLabel("&Rules that never win or make callers wait:");
  ruleCaption->setBuddy(ruleFindings_);
  ruleLayout->addWidget(ruleCaption);
  ruleLayout->addWidget(ruleFindings_);

  // On a short screen the findings give way to the listing, down to a few lines.
  for (QListWidget* list : {findings_, ruleFindings_})
    list->setMinimumHeight(3 * list->fontMetrics().lineSpacing() + 2 * list->frameWidth());
  auto* splitter = new MainPaneSplitter({kFindingsHeight, kFindingsHeight});
  splitter->setObjectName("previewPanes");
  splitter->addWidget(listing_);
  splitter->addWidget(checkPane);
  splitter->addWidget(rulePane);

  auto* copy = new QPushButton("&Copy Listing");
  copy->setObjectName("copyListing");
  connect(copy, &QPushButton::clicked, this, [this] { CopyListing(); });
  // Long lines run off to the right unless the user asks for them wrapped.
  wrap_ = new QCheckBox("&Wrap Long Lines");
  wrap_->setObjectName("wrapLines");
  connect(wrap_, &QCheckBox::toggled, this, [this](bool wrapped) {
    listing_->setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(wrap_);
  buttons->addStretch();
  buttons->addWidget(copy);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  layout->addLayout(buttons);
  // Left to right, as they stand; only widgets of one window have an order.
  QWidget::setTabOrder(wrap_, copy);
}

void PreviewWindow::Refresh(const Configuration& config) {
  if (shown_ && *shown_ == config) return;
  shown_ = config;
  // The text listing carries no time stamp, so any moment gives its bytes.
  GeneratedOutput output = GenerateOutputBytes(config, kTextKind, Timestamp{});
  bytes_ = std::move(output.bytes);
  warningCount_ = output.warnings.size();
  ShowListing(warningCount_, shownText_.isEmpty());
  ShowFindings(config);
}

void PreviewWindow::ShowListing(std::size_t warningCount, bool whole) {
  QScrollBar* vertical = listing_->verticalScrollBar();
  QScrollBar* horizontal = listing_->horizontalScrollBar();
  const int top = vertical->value();
  const int left = horizontal->value();
  const QString text = ShownListing(bytes_);
  const qsizetype tail = WarningsStart(text, warningCount);
  if (whole) {
    listing_->setPlainText(text);
    FormatWarnings(warningCount);
  } else {
    // Only what changed is replaced, so that the lines around it keep their
    // laid-out text: the warnings' lines, which carry formats of their own,
    // whole when they changed; in the lines before them, what lies between
    // the text that both listings begin and end with.
    QTextCursor cursor(listing_->document());
    cursor.beginEditBlock();
    const QStringView oldWarnings = QStringView(shownText_).mid(shownWarnings_);
    const bool warningsChanged = oldWarnings != QStringView(text).mid(tail);
    if (warningsChanged) {
      cursor.setPosition(int(shownWarnings_));
      cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      cursor.insertText(text.mid(tail), QTextCharFormat());
    }
    const QStringView before = QStringView(shownText_).first(shownWarnings_);
    const QStringView after = QStringView(text).first(tail);
    const qsizetype most = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < most && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < most - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
      ++suffix;
    }
    if (before.size() != after.size() || prefix != before.size()) {
      cursor.setPosition(int(prefix));
      cursor.setPosition(int(before.size() - suffix), QTextCursor::KeepAnchor);
      cursor.insertText(after.mid(prefix, after.size() - suffix - prefix).toString(),
                        QTextCharFormat());
    }
    cursor.endEditBlock();
    if (warningsChanged) FormatWarnings(warningCount);
  }
  shownText_ = text;
  shownWarnings_ = tail;
  vertical->setValue(top);
  horizontal->setValue(left);
}

// The listing ends with "Warnings:", one line per warning and the empty
// block after the last line end: the heading in bold, all of it warm.
void PreviewWindow::FormatWarnings(std::size_t warningCount) {
  if (warningCount == 0) return;
  QTextDocument* document = listing_->document();
  const int first = document->blockCount() - 1 - int(warningCount) - 1;
  QTextCursor cursor(document->findBlockByNumber(first));
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextCharFormat warm;
  warm.setForeground(MeaningColour(Meaning::Warning, palette()));
  cursor.mergeCharFormat(warm);
  cursor.setPosition(document->findBlockByNumber(first).position());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  QTextCharFormat heading;
  heading.setFontWeight(QFont::Bold);
  cursor.mergeCharFormat(heading);
}

void PreviewWindow::ShowFindings(const Configuration& config) {
  findings_->clear();
  const std::vector<dialplan::PlanError> errors =
      dialplan::CheckGeneration(config, RunGeneration(config));
  if (errors.empty()) findings_->addItem(kNoFindings);
  for (const dialplan::PlanError& error : errors)
    new QListWidgetItem(Latin1(error.Text()), findings_);
  // Maps that do not read are the check's to tell; their rules are not weighed.
  weighable_ = errors.empty();
  if (ruleFindings_->count() == 0) ruleFindings_->addItem(kWeighing);
  weighing_->Changed();
  ColourFindings();
}

bool PreviewWindow::Weighing() const { return weighing_->Pending(); }

bool PreviewWindow::WeighRules() {
  if (!shown_) return true;
  const std::vector<dialplan::LintFinding> none;
  const std::vector<dialplan::LintFinding>* lint = weighable_ ? WeighedRules(*shown_) : &none;
  if (lint == nullptr) return false;  // shown once weighed
  ruleFindings_->clear();
  if (lint->empty()) ruleFindings_->addItem(weighable_ ? kNoFindings : kNotWeighed);
  for (const dialplan::LintFinding& finding : *lint)
    new QListWidgetItem(Latin1(finding.Text()), ruleFindings_);
  ColourFindings();
  return true;
}

void PreviewWindow::ColourFindings() {
  const std::pair<QListWidget*, Meaning> lists[] = {{findings_, Meaning::Finding},
                                                    {ruleFindings_, Meaning::Advice}};
  for (const auto& [list, meaning] : lists) {
    const QColor colour = MeaningColour(meaning, palette());
    for (int k = 0; k < list->count(); ++k) {
      QListWidgetItem* item = list->item(k);
      const QString text = item->text();
      if (text != kNoFindings && text != kNotWeighed && text != kWeighing) {
        item->setForeground(colour);
      }
    }
  }
}

// A new colour scheme recolours the warnings and the findings.
void PreviewWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && shown_) {
    ShowListing(warningCount_, true);
    ColourFindings();
  }
}

void PreviewWindow::CopyListing() { QGuiApplication::clipboard()->setText(Latin1(bytes_)); }

}  // namespace routelark::ui
