// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/all_calls_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialplan/answers/report.h"
#include "dialplan/engine/model_choices.h"
#include "ui/tools/latin1_text.h"
#include "ui/tools/main_pane_splitter.h"
#include "ui/tools/meaning_colours.h"

namespace routelark::ui {
namespace {

// Fills a table with one row per kind of call and one column per phone port, and shows the whole
// answer of the current cell below it. Show rebuilds the table from a CallsTable and, in step with
// it, answers_, which holds one text for each port cell. The constructor connects a change of the
// current cell to ShowDetails, which only looks the text up in answers_ and tests nothing again.
// Show keeps the table's signals blocked while it works, so it calls ShowDetails itself at the
// end.
constexpr int kFirstPortColumn = 2;  // after "Call" and "Keys"
constexpr int kDetailsHeight = 120;
const QString kNotPlacedMark = QString::fromUtf8("\u2717");  // a cross
const QString kChoiceMark = "*";
constexpr int kTintPercent = 28;  // how much of the mark colour a tinted cell takes

// The cell background: the palette's base with a little of `mark`.
QColor Tint(const QPalette& palette, const QColor& mark) {
  // The two weights add up to 100, so a mixed channel stays between its two sources and within 0
  // to 255. The division rounds down: a base of 255 with a mark of 0 gives 255 * 72 / 100 = 183.
  const QColor base = palette.color(QPalette::Base);
  auto mix = [](int a, int b) { return (a * (100 - kTintPercent) + b * kTintPercent) / 100; };
  return QColor(mix(base.red(), mark.red()), mix(base.green(), mark.green()),
                mix(base.blue(), mark.blue()));
}

// The two marks are independent: a call that is not placed can also rest on a model choice and
// then has the cross in front and the star behind.
QString CellText(const dialplan::AnswerSummary& summary) {
  QString text = Latin1(summary.Text());
  if (summary.outcome != dialplan::Outcome::Reached) text = kNotPlacedMark + " " + text;
  if (summary.choices != 0) text += " " + kChoiceMark;
  return text;
}

// What a screen reader says for a cell: the marks in words.
QString SpokenText(const dialplan::AnswerSummary& summary) {
  QString text = summary.outcome == dialplan::Outcome::Reached
                     ? "Goes to " + Latin1(summary.where) + "."
                     : "Not placed.";
  // Reasons are spoken whatever the outcome is, so a call that reaches its target can have them
  // too.
  for (const std::string& reason : summary.reasons) text += " " + Latin1(reason);
  if (summary.choices != 0) text += " Rests on a model choice.";
  return text;
}

// One text serves both as the cell's tool tip and as the details below the table, so its first
// line names the port, the kind of call and the keys.
QString Answer(const std::string& port, const dialplan::CallRow& row,
               const dialplan::CallCell& cell) {
  QStringList lines{Latin1(port + ", " + row.kind + ", keys " + row.keys + ":")};
  for (const std::string& line : dialplan::DescribeOutboundTest(cell.test)) lines << Latin1(line);
  return lines.join('\n');
}

QTableWidgetItem* Item(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

AllCallsView::AllCallsView() {
  setObjectName("allCallsPage");
  areaCode_ = new QLabel;
  areaCode_->setObjectName("callsAreaCode");
  areaCode_->setWordWrap(true);

  table_ = new QTableWidget;
  table_->setObjectName("callsTable");
  table_->setAccessibleName("All calls");
  table_->setAccessibleDescription("Where each kind of call goes from each phone port");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setTabKeyNavigation(false);  // Tab leaves the table; the arrows move in it
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  connect(table_, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { ShowDetails(row, column); });

  auto* legend = new QLabel(kNotPlacedMark + " the call is not placed     " + kChoiceMark +
                            " the answer rests on a model choice (select the cell to read it)");
  legend->setObjectName("callsLegend");
  legend->setWordWrap(true);

  details_ = new QPlainTextEdit;
  details_->setObjectName("callDetails");
  details_->setAccessibleName("Answer of the selected call");
  details_->setReadOnly(true);
  details_->setLineWrapMode(QPlainTextEdit::NoWrap);

  // The legend stays with the answers it explains.
  auto* answerPane = new QWidget;
  auto* answerLayout = new QVBoxLayout(answerPane);
  answerLayout->setContentsMargins(0, 0, 0, 0);
  answerLayout->addWidget(legend);
  answerLayout->addWidget(details_);
  auto* panes = new MainPaneSplitter({2 * kDetailsHeight});
  panes->setObjectName("callsPanes");
  panes->addWidget(table_);
  panes->addWidget(answerPane);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(areaCode_);
  layout->addWidget(panes, 1);
}

void AllCallsView::Show(const dialplan::CallsTable& calls) {
  areaCode_->setText("Numbers use the area code " + Latin1(calls.areaCode) +
                     (calls.areaCodeAssumed ? " (assumed: the plan names none)." : "."));
  // Read before clear(), which also drops the current cell.
  const int keptRow = table_->currentRow();
  const int keptColumn = table_->currentColumn();
  // Holds until Show returns, so setCurrentCell below does not run ShowDetails by way of the
  // connection.
  const QSignalBlocker quiet(table_);
  QStringList headers{"Call", "Keys"};
  for (const std::string& port : calls.ports) headers << Latin1(port);
  table_->clear();
  // The column count comes before the labels, as labels beyond the last column are ignored.
  table_->setColumnCount(int(headers.size()));
  table_->setHorizontalHeaderLabels(headers);
  table_->setRowCount(int(calls.rows.size()));
  answers_.clear();
  // Both tints are worked out from the palette of this moment, so a change of palette needs
  // another Show.
  const QColor notPlaced = Tint(palette(), MeaningColour(Meaning::NotReached, palette()));
  const QColor choice = Tint(palette(), palette().color(QPalette::ToolTipBase));
  for (std::size_t r = 0; r < calls.rows.size(); ++r) {
    const dialplan::CallRow& row = calls.rows[r];
    const int at = int(r);
    table_->setItem(at, 0, Item(Latin1(row.kind)));
    table_->setItem(at, 1, Item(Latin1(row.keys)));
    std::vector<QString>& answers = answers_.emplace_back();
    // Cell p answers for calls.ports[p], so a row must not have more cells than there are ports.
    for (std::size_t p = 0; p < row.cells.size(); ++p) {
      const dialplan::AnswerSummary& summary = row.cells[p].summary;
      QTableWidgetItem* item = Item(CellText(summary));
      item->setData(Qt::AccessibleTextRole, SpokenText(summary));
      // One cell takes one tint, and not being placed goes before resting on a choice; the star
      // still tells of the choice.
      if (summary.outcome != dialplan::Outcome::Reached) {
        item->setBackground(notPlaced);
      } else if (summary.choices != 0) {
        item->setBackground(choice);
      }
      answers.push_back(Answer(calls.ports[p], row, row.cells[p]));
      item->setToolTip(answers.back());
      table_->setItem(at, kFirstPortColumn + int(p), item);
    }
  }
  // The selection is kept by position, not by content. If the new table is too small for it, no
  // cell is current and the details ask for a selection.
  if (keptRow >= 0 && keptRow < table_->rowCount() && keptColumn < table_->columnCount()) {
    table_->setCurrentCell(keptRow, keptColumn);
  }
  ShowDetails(table_->currentRow(), table_->currentColumn());
}

void AllCallsView::ShowDetails(int row, int column) {
  // The first two columns give -2 and -1, which the check below turns into the prompt, as it does
  // row -1 for no current cell.
  const int port = column - kFirstPortColumn;
  if (row < 0 || row >= int(answers_.size()) || port < 0 ||
      port >= int(answers_[std::size_t(row)].size())) {
    details_->setPlainText("Select a call to read its whole answer.");
    return;
  }
  details_->setPlainText(answers_[std::size_t(row)][std::size_t(port)]);
}

}  // namespace routelark::ui
