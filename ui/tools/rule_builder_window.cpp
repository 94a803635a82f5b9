// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/rule_builder_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ui/a11y/combo_box.h"
#include "ui/a11y/live_label.h"
#include "ui/tools/meaning_colours.h"
#include "ui/tools/rule_weigher.h"
#include "ui/tools/tool_window_frame.h"

namespace routelark::ui {
namespace {

constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 620;
constexpr int kMostDigits = 30;
// Steps of writing into the form past which it gives up: a page that never
// shows its field must not keep the window busy.
constexpr int kMostSteps = 200;
constexpr const char* kYes = "\u2713 ";
constexpr const char* kNo = "\u2717 ";
// The property by which the form's controls tell the form which edit an
// action on them belongs to. The toolkit reads it under the same name; the
// tool windows do not include the toolkit, so the name is known here as the
// form's object names are, and the Rule Builder's undo tests hold the two.
constexpr const char* kEditRunProperty = "routelarkEditRun";

using dialplan::RowKind;
using dialplan::RuleRow;

QString Latin1(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// The captions of a kind's fields; an empty one hides its field.
struct KindFields {
  RowKind kind;
  const char* number;
  const char* digits;
  const char* flag;
  const char* other;
  bool text;
};
constexpr KindFields kKindFields[] = {
    {RowKind::SendOver, "Number or prefix:", "Digits after it:", "Dialed at once", "", false},
    {RowKind::Bar, "Prefix:", "Digits after it:", "Any length", "", false},
    {RowKind::StarCode, "Star code:", "", "Before a number", "", false},
    {RowKind::AddPrefix, "Prefix added:", "Digits dialed:", "", "", false},
    {RowKind::ReplacePrefix, "Prefix dialed:", "Digits after it:", "", "Replaced by:", false},
    {RowKind::Service, "Number:", "", "", "Sent as:", false},
    {RowKind::AsWritten, "", "", "", "", true},
};
static_assert(std::size(kKindFields) == dialplan::kRowKindCount);
static_assert([] {
  for (std::size_t k = 0; k < std::size(kKindFields); ++k) {
    if (kKindFields[k].kind != RowKind(k)) return false;
  }
  return true;
}());

// A control's width as it would be drawn in the font.
template <class Probe>
int HintWidth(const QFont& font, const QString& text) {
  Probe probe(text);
  probe.setFont(font);
  probe.ensurePolished();
  return probe.sizeHint().width();
}

// A new row of a kind, with fields a user would start from.
RuleRow NewRow(RowKind kind) {
  RuleRow row;
  row.kind = kind;
  switch (kind) {
    case RowKind::SendOver:
      row.number = "933";
      row.atOnce = true;
      break;
    case RowKind::Bar:
      row.number = "1900";
      row.digits = 7;
      break;
    case RowKind::StarCode:
      row.number = "*67";
      row.beforeNumber = true;
      break;
    case RowKind::AddPrefix:
      row.number = "02";
      row.digits = 8;
      break;
    case RowKind::ReplacePrefix:
      row.number = "0";
      row.other = "61";
      row.digits = 9;
      break;
    case RowKind::Service:
      row.number = "112";
      row.other = "000";
      break;
    case RowKind::AsWritten:
      row.text = "xxxxxxx";
      break;
  }
  return row;
}

// A field's text and a control's name are set only when they change: setting
// a line edit's text again moves its cursor and tells the accessibility bus.
void SetText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}
void SetAccessibleName(QWidget* control, const QString& name) {
  if (control->accessibleName() != name) control->setAccessibleName(name);
}

// A drop-down's accessible name: what it is, its value and its items.
void NameChoice(QComboBox* choice, const QString& what) {
  QStringList items;
  for (int k = 0; k < choice->count(); ++k) items << choice->itemText(k);
  SetAccessibleName(choice,
                    what + ": " + choice->currentText() + " (choices: " + items.join(", ") + ")");
}

// The control of that name on the page shown; pages freed by a rebuild may
// linger a moment with controls of the same names.
template <class Control>
Control* Shown(QWidget* main, const QString& name) {
  for (Control* control : main->findChildren<Control*>(name)) {
    if (control->isVisibleTo(main)) return control;
  }
  return nullptr;
}

// The widgets of a grid as the eye reads them: row by row from the top,
// left to right within a row.
std::vector<QWidget*> InReadingOrder(const QGridLayout* grid) {
  struct Placed {
    int row, column;
    QWidget* widget;
  };
  std::vector<Placed> placed;
  for (int k = 0; k < grid->count(); ++k) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(k, &row, &column, &rows, &columns);
    if (QWidget* widget = grid->itemAt(k)->widget()) placed.push_back({row, column, widget});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  std::vector<QWidget*> widgets;
  for (const Placed& p : placed) widgets.push_back(p.widget);
  return widgets;
}

int TabIndex(QTabWidget* tabs, const QString& text) {
  for (int k = 0; k < tabs->count(); ++k) {
    if (tabs->tabText(k).remove('&') == text) return k;
  }
  return -1;
}

}  // namespace

RuleBuilderWindow::RuleBuilderWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
  setObjectName("RuleBuilderWindow");
  setWindowTitle("Rule Builder");
  MakeToolWindow(this);
  resize(kDefaultWidth, kDefaultHeight);

  trunkPicker_ = new ComboBox;
  trunkPicker_->setObjectName("builderTrunk");
  connect(trunkPicker_, &QComboBox::activated, this,
          [this](int index) { ShowTrunk(trunkPicker_->itemData(index).toInt()); });
  auto* caption = new QLabel("&Trunk:");
  caption->setBuddy(trunkPicker_);
  auto* top = new QHBoxLayout;
  top->addWidget(caption);
  top->addWidget(trunkPicker_, 1);

  rowsPane_ = new QWidget;
  rowsLayout_ = new QVBoxLayout(rowsPane_);
  rowsLayout_->addStretch();
  auto* scroll = rowsScroll_ = new QScrollArea;
  scroll->setObjectName("builderRows");
  scroll->setWidgetResizable(true);
  scroll->setWidget(rowsPane_);
  scroll->setFocusPolicy(Qt::NoFocus);
  rowsPane_->installEventFilter(this);

  addKind_ = new ComboBox;
  addKind_->setObjectName("addKind");
  for (int k = 0; k < dialplan::kRowKindCount; ++k) {
    addKind_->addItem(Latin1(dialplan::RowKindName(RowKind(k))));
  }
  NameChoice(addKind_, "Kind of rule to add");
  connect(addKind_, &QComboBox::currentIndexChanged, this,
          [this] { NameChoice(addKind_, "Kind of rule to add"); });
  add_ = new QPushButton("&Add Rule");
  add_->setObjectName("addRule");
  add_->setAccessibleName("Add rule");
  connect(add_, &QPushButton::clicked, this, [this] { AddRow(); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(addKind_, 1);
  bottom->addWidget(add_);

  // A screen reader reads the status itself as the line's name, and is told
  // of each new one.
  status_ = new LiveLabel;
  status_->setObjectName("builderStatus");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  status_->setAccessibleDescription("Rule Builder status");

  weighing_ = std::make_unique<RulesWeighing>(this, [this] { return WeighRules(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(scroll, 1);
  layout->addLayout(bottom);
  layout->addWidget(status_);
}

void RuleBuilderWindow::FillTrunks() {
  if (!config_) return;
  building_ = true;
  trunkPicker_->clear();
  for (int t = 0; t < kTrunkCount; ++t) {
    if (ModelHasTrunk(config_->DeviceModel, t)) trunkPicker_->addItem(Latin1(TrunkNames[t]), t);
  }
  const int at = trunkPicker_->findData(trunk_);
  if (at < 0 && trunkPicker_->count() > 0) trunk_ = trunkPicker_->itemData(0).toInt();
  trunkPicker_->setCurrentIndex(std::max(at, 0));
  building_ = false;
  NameTrunkPicker();
}

void RuleBuilderWindow::NameTrunkPicker() {
  NameChoice(trunkPicker_, "Trunk whose User Rules are built");
}

void RuleBuilderWindow::ShowTrunk(int trunk) {
  if (trunk < 0 || trunk >= kTrunkCount) return;
  trunk_ = trunk;
  if (!config_) return;
  FillTrunks();
  ReadRows();
  BuildRows();
  ShowProofs();
}

void RuleBuilderWindow::Refresh(const Configuration& config) {
  if (!config_ || *config_ != config) Follow(config);
  if (Writing()) Step();
  // The form's loop takes the focus away while it switches pages; it comes
  // back to where the user was in this window.
  if (!Writing() && refocus_ && !focusWidget()) refocus_->setFocus();
}

void RuleBuilderWindow::Follow(const Configuration& config) {
  const bool modelChanged = !config_ || config_->DeviceModel != config.DeviceModel;
  config_ = config;
  if (modelChanged) FillTrunks();
  // An edit in the form itself: the rows follow it.
  if (!Writing() && config.trunkString(trunk_, TrunkString::UserRules) != shownText_) {
    ReadRows();
    BuildRows();
  }
  // While its own edits go in, the proofs already show where they lead.
  if (!Writing()) ShowProofs();
}

void RuleBuilderWindow::ReadRows() {
  shownText_ = config_->trunkString(trunk_, TrunkString::UserRules);
  rows_ = dialplan::ReadRows(shownText_);
}

void RuleBuilderWindow::BuildRows() {
  building_ = true;
  const QPointer<QWidget> focused = focusWidget();
  const bool focusInRows = focused && rowsPane_->isAncestorOf(focused);
  // Rows that stay keep their controls, brought up to their row: a form edit
  // of one rule then costs that rule, not every row built and laid out again.
  while (controls_.size() > rows_.size()) {
    delete controls_.back().frame;
    controls_.pop_back();
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (i < controls_.size()) {
      ShowRow(controls_[i], rows_[i]);
    } else {
      controls_.push_back(BuildRow(i));
      rowsLayout_->insertWidget(static_cast<int>(i), controls_.back().frame);
    }
  }
  // The tab order: the trunk, each row's controls in reading order, then adding.
  QWidget* last = trunkPicker_;
  for (RowControls& c : controls_) {
    for (QWidget* w : InReadingOrder(static_cast<QGridLayout*>(c.frame->layout()))) {
      if (!(w->focusPolicy() & Qt::TabFocus)) continue;
      QWidget::setTabOrder(last, w);
      last = w;
    }
  }
  QWidget::setTabOrder(last, addKind_);
  QWidget::setTabOrder(addKind_, add_);
  building_ = false;
  if (focusInRows && !focused)
    (controls_.empty() ? static_cast<QWidget*>(add_) : controls_.front().kind)->setFocus();
}

RuleBuilderWindow::RowControls RuleBuilderWindow::BuildRow(std::size_t index) {
  RowControls c;
  const QString n = QString::number(index + 1);
  c.frame = new QWidget;
  c.frame->setObjectName("row" + n);
  auto* grid = new QGridLayout(c.frame);
  c.kind = new ComboBox;
  c.kind->setObjectName("row" + n + ".kind");
  for (int k = 0; k < dialplan::kRowKindCount; ++k) {
    c.kind->addItem(Latin1(dialplan::RowKindName(RowKind(k))));
  }
  // An edit of a rule's field is the form's own step: Undo and Redo take it
  // back there, and the row follows. The example number is the builder's.
  auto field = [&](const char* name, bool ofTheRule = true) {
    auto* edit = new QLineEdit;
    edit->setObjectName("row" + n + "." + name);
    if (ofTheRule) EditsTheForm(edit);
    return edit;
  };
  c.numberCaption = new QLabel;
  c.number = field("number");
  c.digitsCaption = new QLabel;
  c.digits = new QSpinBox;
  c.digits->setObjectName("row" + n + ".digits");
  c.digits->setRange(0, kMostDigits);
  EditsTheForm(c.digits);
  c.flag = new QCheckBox;
  c.flag->setObjectName("row" + n + ".flag");
  c.otherCaption = new QLabel;
  c.other = field("other");
  c.textCaption = new QLabel("Rule:");
  c.text = field("text");
  c.example = field("example", false);
  // The test calls read as the line's name, and each new answer is told.
  c.proof = new LiveLabel;
  c.proof->setObjectName("row" + n + ".proof");
  c.proof->setAccessibleDescription("Rule " + n + " test calls");
  c.proof->setWordWrap(true);
  c.proof->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  c.proof->setFocusPolicy(Qt::NoFocus);
  c.remove = new QPushButton("Remove");
  c.remove->setObjectName("row" + n + ".remove");
  c.remove->setAccessibleName("Remove rule " + n);

  grid->addWidget(new QLabel("Rule " + n + ":"), 0, 0);
  grid->addWidget(c.kind, 0, 1, 1, 3);
  // At its own width against the row's right edge: the buttons of all rows
  // stand in one column, whatever the fields below them need.
  grid->addWidget(c.remove, 0, 4, Qt::AlignRight);
  grid->addWidget(c.numberCaption, 1, 0);
  grid->addWidget(c.number, 1, 1);
  grid->addWidget(c.digitsCaption, 1, 2);
  grid->addWidget(c.digits, 1, 3);
  grid->addWidget(c.flag, 1, 4);
  grid->addWidget(c.otherCaption, 2, 0);
  grid->addWidget(c.other, 2, 1);
  grid->addWidget(c.textCaption, 3, 0);
  grid->addWidget(c.text, 3, 1, 1, 4);
  grid->addWidget(new QLabel("Example number:"), 4, 0);
  grid->addWidget(c.example, 4, 1);
  grid->addWidget(c.proof, 5, 0, 1, 5);
  grid->setColumnStretch(1, 1);
  for (int column = 0; column < int(columns_.size()); ++column)
    grid->setColumnMinimumWidth(column, columns_[std::size_t(column)]);
  // A screen reader meets a row's controls in the order of the row's
  // children: the reading order that Tab follows too.
  for (QWidget* w : InReadingOrder(grid)) w->raise();
  ShowRow(c, rows_[index]);

  connect(c.kind, &QComboBox::activated, this, [this, index] { KindChosen(index); });
  for (QLineEdit* edit : {c.number, c.other, c.text, c.example}) {
    connect(edit, &QLineEdit::textEdited, this, [this, index] { RowEdited(index); });
  }
  connect(c.digits, &QSpinBox::valueChanged, this, [this, index] { RowEdited(index); });
  connect(c.flag, &QCheckBox::toggled, this, [this, index] { RowEdited(index); });
  connect(c.remove, &QPushButton::clicked, this, [this, index] { RemoveRow(index); });
  return c;
}

// The row's kind in its drop-down, then its fields.
void RuleBuilderWindow::ShowRow(RowControls& c, const RuleRow& row) {
  const bool was = building_;
  building_ = true;
  c.kind->setCurrentIndex(static_cast<int>(row.kind));
  NameChoice(c.kind, "Rule " + c.frame->objectName().mid(3) + " kind");
  ShowKind(c, row);
  building_ = was;
}

// The fields of the row's kind, filled from the row.
void RuleBuilderWindow::ShowKind(RowControls& c, const RuleRow& row) {
  const bool was = building_;
  building_ = true;
  const KindFields& f = kKindFields[static_cast<std::size_t>(row.kind)];
  const QString n = c.frame->objectName().mid(3);
  auto show = [&](QLabel* caption, QWidget* control, const char* text) {
    const bool shown = *text != '\0';
    if (caption) caption->setText(text);
    if (caption) caption->setVisible(shown);
    control->setVisible(shown);
    SetAccessibleName(control, "Rule " + n + " " + QString(text).remove(':').toLower());
  };
  show(c.numberCaption, c.number, f.number);
  show(c.digitsCaption, c.digits, f.digits);
  show(c.otherCaption, c.other, f.other);
  show(nullptr, c.flag, f.flag);
  c.flag->setText(f.flag);
  c.textCaption->setVisible(f.text);
  c.text->setVisible(f.text);
  SetAccessibleName(c.text, "Rule " + n + " as written");
  SetAccessibleName(c.example, "Rule " + n + " example number");
  SetText(c.number, Latin1(row.number));
  SetText(c.other, Latin1(row.other));
  SetText(c.text, Latin1(row.text));
  SetText(c.example, Latin1(row.example));
  c.example->setPlaceholderText(Latin1(dialplan::ExampleOf({.kind = row.kind,
                                                            .number = row.number,
                                                            .other = row.other,
                                                            .digits = row.digits,
                                                            .atOnce = row.atOnce,
                                                            .beforeNumber = row.beforeNumber,
                                                            .text = row.text,
                                                            .example = ""})));
  const bool anyLength = row.kind == RowKind::Bar && row.digits < 0;
  c.digits->setValue(std::max(row.digits, 0));
  c.digits->setEnabled(!anyLength);
  c.flag->setChecked(row.kind == RowKind::SendOver   ? row.atOnce
                     : row.kind == RowKind::Bar      ? anyLength
                     : row.kind == RowKind::StarCode ? row.beforeNumber
                                                     : false);
  building_ = was;
}

void RuleBuilderWindow::RowEdited(std::size_t index) {
  if (building_ || index >= rows_.size()) return;
  RowControls& c = controls_[index];
  RuleRow& row = rows_[index];
  row.number = Bytes(c.number->text());
  row.other = Bytes(c.other->text());
  row.text = Bytes(c.text->text());
  row.example = Bytes(c.example->text());
  row.digits = c.digits->value();
  const bool flag = c.flag->isChecked();
  row.atOnce = row.kind == RowKind::SendOver && flag;
  row.beforeNumber = row.kind == RowKind::StarCode && flag;
  if (row.kind == RowKind::Bar && flag) row.digits = -1;
  c.digits->setEnabled(!(row.kind == RowKind::Bar && flag));
  ShowKind(c, row);
  Write();
}

void RuleBuilderWindow::KindChosen(std::size_t index) {
  if (building_ || index >= rows_.size()) return;
  const auto kind = RowKind(controls_[index].kind->currentIndex());
  if (kind == rows_[index].kind) return;
  // A rule as written keeps the rule the row wrote; another kind starts afresh.
  const std::string before = dialplan::RowRule(rows_[index]);
  rows_[index] = NewRow(kind);
  if (kind == RowKind::AsWritten) rows_[index].text = before;
  NameChoice(controls_[index].kind, "Rule " + QString::number(index + 1) + " kind");
  ShowKind(controls_[index], rows_[index]);
  Write();
}

// The rows scroll up and down, never sideways: the window is kept at least
// as wide as the widest row needs in the font it has, a large desktop font
// included, so no field or button is cut at its edge. Measured whenever the
// rows are laid out anew, once rows added or fields shown are counted.
bool RuleBuilderWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rowsPane_ && event->type() == QEvent::LayoutRequest) FitRowsWidth();
  return QWidget::eventFilter(watched, event);
}

void RuleBuilderWindow::FitRowsWidth() {
  AlignColumns();
  rowsScroll_->setMinimumWidth(rowsPane_->minimumSizeHint().width() +
                               rowsScroll_->verticalScrollBar()->sizeHint().width() +
                               2 * rowsScroll_->frameWidth());
}

// Every row lays its fields out on the same columns, each as wide as the
// widest caption or control that any kind puts there, so that the kind
// drop-downs, the fields and the buttons of all rows line up, whatever kind
// each row is. Measured again when the font or the rows' numbering widens.
void RuleBuilderWindow::AlignColumns() {
  const QFont shown = rowsPane_->font();
  const int rowDigits = int(QString::number(std::max<std::size_t>(rows_.size(), 1)).size());
  if (shown == columnsFont_ && rowDigits == columnsRowDigits_ && columns_[0] > 0) return;
  columnsFont_ = shown;
  columnsRowDigits_ = rowDigits;
  std::array<int, 5> widths{};
  auto widen = [&widths](std::size_t column, int width) {
    widths[column] = std::max(widths[column], width);
  };
  for (const QString& caption :
       {"Rule " + QString(rowDigits, '8') + ":", QString("Rule:"), QString("Example number:")})
    widen(0, HintWidth<QLabel>(shown, caption));
  for (const KindFields& f : kKindFields) {
    widen(0, HintWidth<QLabel>(shown, f.number));
    widen(0, HintWidth<QLabel>(shown, f.other));
    widen(2, HintWidth<QLabel>(shown, f.digits));
    if (*f.flag != '\0') widen(4, HintWidth<QCheckBox>(shown, f.flag));
  }
  QSpinBox digits;
  digits.setFont(shown);
  digits.setRange(0, kMostDigits);
  widen(3, digits.sizeHint().width());
  widen(4, HintWidth<QPushButton>(shown, "Remove"));
  if (widths == columns_) return;
  columns_ = widths;
  for (const RowControls& c : controls_) {
    auto* grid = static_cast<QGridLayout*>(c.frame->layout());
    for (int column = 0; column < int(columns_.size()); ++column)
      grid->setColumnMinimumWidth(column, columns_[std::size_t(column)]);
  }
}

void RuleBuilderWindow::AddRow() {
  rows_.push_back(NewRow(RowKind(addKind_->currentIndex())));
  BuildRows();
  controls_.back().kind->setFocus();
  Write();
}

void RuleBuilderWindow::RemoveRow(std::size_t index) {
  if (index >= rows_.size()) return;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  BuildRows();
  // The focus goes on to the row that takes the removed one's place.
  if (index < controls_.size()) {
    controls_[index].remove->setFocus();
  } else if (!controls_.empty()) {
    controls_.back().remove->setFocus();
  } else {
    add_->setFocus();
  }
  Write();
}

// The rows' texts go into the form, one step after another.
void RuleBuilderWindow::Write() {
  if (!config_) return;
  // The form takes all they change as one step of its history, whatever
  // fields and pages it takes; typing on in the same field of a row stays
  // that step, as typing in one of the form's fields does.
  QWidget* editing = focusWidget();
  if (!editing || editing != lastEdited_ || !qobject_cast<QLineEdit*>(editing))
    editRun_ = "Rule Builder " + QString::number(++edits_);
  lastEdited_ = editing;
  shownText_ = dialplan::WriteRows(rows_);
  const std::map<int, std::string> texts = dialplan::RowTexts(*config_, trunk_, rows_);
  for (const auto& [trunk, text] : texts) pending_[trunk] = text;
  if (pending_.empty()) return;
  if (!restore_) {
    QWidget* main = parentWidget();
    auto* ports = main ? Shown<QTabWidget>(main, "PortPanel") : nullptr;
    auto* trunks = main ? Shown<QTabWidget>(main, "TrunkPanel") : nullptr;
    returnPort_ = ports ? ports->tabText(ports->currentIndex()).remove('&') : QString();
    returnTrunk_ = trunks ? trunks->tabText(trunks->currentIndex()).remove('&') : QString();
    restore_ = true;
  }
  steps_ = 0;
  refocus_ = focusWidget();
  ShowProofs();
  Step();
}

// One action on the form, as a user would take it; the form's loop handles
// the event it makes before the next Refresh asks for the next one. An
// action that makes no event is followed by the next at once.
void RuleBuilderWindow::Step() {
  QWidget* main = parentWidget();
  auto* ports = main ? Shown<QTabWidget>(main, "PortPanel") : nullptr;
  auto* trunks = main ? Shown<QTabWidget>(main, "TrunkPanel") : nullptr;
  if (!ports || !trunks || ++steps_ > kMostSteps) {
    if (!pending_.empty()) status_->SetLiveText("The rules could not be written into the form.");
    pending_.clear();
    restore_ = false;
    return;
  }
  while (!pending_.empty()) {
    const auto [trunk, text] = *pending_.begin();
    const QString name = Latin1(TrunkNames[static_cast<std::size_t>(trunk)]);
    const int trunkTab = TabIndex(trunks, name);
    if (trunkTab < 0) {
      // A phone port's page where the trunk has a tab.
      for (int p = 0; p < PortCountOf(config_->DeviceModel); ++p) {
        const int port = TabIndex(ports, Latin1(PortNames[static_cast<std::size_t>(p)]));
        if (config_->portFlag(p, trunk) != 1 || port < 0 || ports->currentIndex() == port) continue;
        ports->setCurrentIndex(port);
        return;
      }
      status_->SetLiveText(name +
                           " is not ticked on any phone port: its User Rules stay as they are.");
      pending_.erase(trunk);
      continue;
    }
    if (trunks->currentIndex() != trunkTab) {
      trunks->setCurrentIndex(trunkTab);
      return;
    }
    auto* enable = Shown<QCheckBox>(main, name + ".UserRulesEnable");
    auto* field = Shown<QLineEdit>(main, name + ".UserRules");
    if (!enable || !field) {
      pending_.erase(trunk);
      continue;
    }
    if (!text.empty() && !enable->isChecked()) {
      AsPartOfTheEdit(enable, [enable] { enable->click(); });
      return;
    }
    const QString wanted = Latin1(text);
    pending_.erase(trunk);
    if (field->text() != wanted) {
      // As typed: the form hears of it as of any edit of the field.
      field->setText(wanted);
      AsPartOfTheEdit(field, [field, &wanted] { emit field->textEdited(wanted); });
      return;
    }
  }
  if (!restore_) return;
  const int port = TabIndex(ports, returnPort_);
  if (port >= 0 && ports->currentIndex() != port) {
    ports->setCurrentIndex(port);
    return;
  }
  const int trunk = TabIndex(trunks, returnTrunk_);
  restore_ = false;
  if (trunk >= 0 && trunks->currentIndex() != trunk) trunks->setCurrentIndex(trunk);
}

// The form's control acts, its event named as part of the current edit.
void RuleBuilderWindow::AsPartOfTheEdit(QWidget* control, const std::function<void()>& act) {
  control->setProperty(kEditRunProperty, editRun_);
  act();
  control->setProperty(kEditRunProperty, QVariant());
}

void RuleBuilderWindow::ShowProofs() {
  if (!config_) return;
  written_ = dialplan::WithRowTexts(*config_, dialplan::RowTexts(*config_, trunk_, rows_));
  // The test calls dial every row on every port, some milliseconds on a
  // heavy plan: they follow once the edits pause, with the findings, so
  // that a key typed in the form or here never waits for them.
  proofsDue_ = true;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].proof->text().isEmpty())
      controls_[i].proof->SetLiveText("Testing rule " + QString::number(i + 1) + "'s calls...");
  }
  status_->SetLiveText(rows_.empty() ? "No user rules on " +
                                           Latin1(TrunkNames[static_cast<std::size_t>(trunk_)]) +
                                           ": add one below."
                                     : QString());
  // The findings weigh every map of the plan, on a thread of their own.
  weighing_->Changed();
}

bool RuleBuilderWindow::Weighing() const { return weighing_->Pending(); }

// Each row's test calls, and the findings about its rules once weighed.
void RuleBuilderWindow::ShowRowLines(const std::vector<dialplan::LintFinding>* findings) {
  const std::string setting =
      std::string(TrunkNames[static_cast<std::size_t>(trunk_)]) + " User Rules";
  for (std::size_t i = 0; i < controls_.size() && i < proofs_.size() && i < rows_.size(); ++i) {
    QStringList lines;
    bool ok = true;
    for (const dialplan::PortProof& port : proofs_[i].ports) {
      lines << QString(port.ok ? kYes : kNo) + Latin1(port.text);
      ok = ok && port.ok;
    }
    for (const std::string& rule : dialplan::SplitRules(dialplan::RowRule(rows_[i]))) {
      for (const dialplan::LintFinding& finding : findings ? *findings : lastFindings_) {
        // Rules written alike share their findings: each is told once.
        const QString line = "Finding: " + Latin1(finding.Text());
        if (finding.rule.setting == setting && finding.rule.text == rule && !lines.contains(line))
          lines << line;
      }
    }
    // A rule as written is tried with a number its test calls find: the
    // field shows which until the user gives one.
    if (rows_[i].kind == RowKind::AsWritten)
      controls_[i].example->setPlaceholderText(Latin1(proofs_[i].example));
    LiveLabel* proof = controls_[i].proof;
    proof->SetLiveText(lines.join('\n'));
    const QColor colour =
        MeaningColour(ok ? Meaning::Reached : Meaning::NotReached, this->palette());
    if (proof->palette().color(QPalette::WindowText) != colour) {
      QPalette palette = proof->palette();
      palette.setColor(QPalette::WindowText, colour);
      proof->setPalette(palette);
    }
  }
  if (findings) lastFindings_ = *findings;
}

bool RuleBuilderWindow::WeighRules() {
  if (!written_) return true;
  if (proofsDue_) {
    proofs_ = dialplan::ProveRows(*written_, trunk_, rows_);
    proofsDue_ = false;
    ShowRowLines(nullptr);
  }
  const std::vector<dialplan::LintFinding>* findings = WeighedRules(*written_);
  if (findings != nullptr) ShowRowLines(findings);
  return findings != nullptr;
}

}  // namespace routelark::ui
