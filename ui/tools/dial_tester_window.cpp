// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/dial_tester_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialplan/answers/report.h"
#include "dialplan/questions/calls_table.h"
#include "fileio/file_io.h"
#include "generate/run.h"
#include "model/shortened_text.h"
#include "ui/a11y/combo_box.h"
#include "ui/a11y/live_label.h"
#include "ui/tools/all_calls_view.h"
#include "ui/tools/latin1_text.h"
#include "ui/tools/meaning_colours.h"
#include "ui/tools/note_text.h"
#include "ui/tools/tool_window_frame.h"

namespace routelark::ui {
namespace {

// Tests one dial plan at a time: where dialed keys go, where an inbound call goes, and a table of
// all calls. The plan comes from the form through Refresh or from a file through OpenPlanFile, and
// SourceChosen switches between the two. These paths meet in UsePlan, which stores the plan,
// refills the choices and shows both outcomes anew. After that, typing or choosing in a page
// reruns just that page's test on the stored plan. The table of all calls is only marked as due
// and is built when its tab is in front.
constexpr int kDefaultWidth = 620;
constexpr int kDefaultHeight = 520;
constexpr std::string_view kObitalk = "pp";
constexpr const char* kUnreadable = "The dial plan cannot be read, see below.";
// The place of the All Calls page in the order of the addTab calls in the constructor; it must
// change with that order.
constexpr int kCallsTab = 2;
constexpr int kFormSource = 0;  // the source choice's first item: the form's plan

QString Lines(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) joined << Latin1(line);
  return joined.join('\n');
}

// "Goes to SP1 Service, number 14085551234", every terminal of the rule.
QString Destinations(const dialplan::RouteOutcome& route) {
  QStringList parts;
  for (const dialplan::RoutedTerminal& terminal : route.terminals) {
    // Terminals are separated by semicolons, and one without a number shows only its name: "Goes
    // to A, number 12; B".
    QString part = Latin1(terminal.name);
    if (!terminal.number.empty())
      part += ", number " + Latin1(dialplan::ShowNumber(terminal.number));
    parts << part;
  }
  return "Goes to " + parts.join("; ");
}

QString WithChoiceNote(QString outcome, dialplan::ModelChoices choices) {
  if (choices != 0) outcome += " (this rests on a model choice, see below)";
  return outcome;
}

// A screen reader reads the outcome itself as the label's name, and is told
// of each new outcome while the focus stays in the keys.
LiveLabel* OutcomeLabel(const char* name, const char* description) {
  auto* label = new LiveLabel;
  label->setObjectName(name);
  label->setAccessibleDescription(description);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QPlainTextEdit* DetailsView(const char* name, const char* accessibleName) {
  auto* view = new QPlainTextEdit;
  view->setObjectName(name);
  view->setAccessibleName(accessibleName);
  view->setReadOnly(true);
  // Read-only, yet the keys move through it and select, as in a viewer.
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  return view;
}

QLineEdit* Field(const char* name) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  return field;
}

// Refills a choice with (text, token) items, keeping the token that was
// selected when it is still there.
void Refill(QComboBox* choice, const std::vector<std::pair<std::string, std::string>>& items) {
  // Read before clear(), which drops the selection along with the items.
  const QString kept = choice->currentData().toString();
  // Clearing and adding items would otherwise report index changes and run the tests on a
  // half-filled list. The caller therefore has to update whatever depends on the selection, as
  // UsePlan does.
  const QSignalBlocker quiet(choice);
  choice->clear();
  for (const auto& [text, token] : items) choice->addItem(Latin1(text), Latin1(token));
  // findData gives -1 for a token that is gone, and max turns that into the first item. In an
  // empty list nothing gets selected, and the current token then reads as an empty string.
  choice->setCurrentIndex(std::max(0, choice->findData(kept)));
}

}  // namespace

DialTesterWindow::DialTesterWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), chooseFile_([](QWidget* parent) {
        // Cancelling the dialog gives an empty path, which OpenPlanFile takes as nothing chosen.
        return QFileDialog::getOpenFileName(parent, "Open Plan File", {},
                                            "Plans (*.xml *.cfg);;XML parameter lists (*.xml);;"
                                            "Configuration files (*.cfg);;All files (*)");
      }) {
  setObjectName("DialTesterWindow");
  setWindowTitle("Test Dialing");
  MakeToolWindow(this);
  resize(kDefaultWidth, kDefaultHeight);
  // Built first, since it makes source_, openPlan_ and planNote_, which the layout and the tab
  // order below use.
  QLayout* planRow = BuildPlanRow();
  tabs_ = new QTabWidget;
  tabs_->setObjectName("testTabs");
  tabs_->setAccessibleName("Test");
  tabs_->addTab(BuildOutboundPage(), "Outbound Call");
  tabs_->addTab(BuildInboundPage(), "Inbound Call");
  calls_ = new AllCallsView;
  tabs_->addTab(calls_, "All Calls");
  // Connected after the pages are added, so the switch to the first page on its insertion is not
  // reported here.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { ShowCallsIfDue(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(planRow);
  layout->addWidget(planNote_);
  layout->addWidget(tabs_, 1);
  setTabOrder(source_, openPlan_);
  setTabOrder(openPlan_, tabs_);
  // Ctrl+Tab and Ctrl+Shift+Tab switch the tabs from any control of the window.
  for (const auto& [keys, step] :
       {std::pair{QKeySequence::NextChild, 1}, std::pair{QKeySequence::PreviousChild, -1}}) {
    auto* action = new QAction(this);
    // A standard key stands for all the key sequences the platform binds to it, so setShortcuts
    // takes them together.
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The step is copied under its own name because C++17 does not let a lambda capture a
    // structured binding directly.
    connect(action, &QAction::triggered, this, [this, step = step] {
      // Adding the count keeps the sum from going below zero. With three tabs, a step back from
      // the first is (0 - 1 + 3) % 3 = 2, the last, and a step on from the last is (2 + 1 + 3) % 3
      // = 0.
      tabs_->setCurrentIndex((tabs_->currentIndex() + step + tabs_->count()) % tabs_->count());
    });
    addAction(action);
  }
  keys_->setFocus();  // typing starts at once
}

// "Test: [the form's plan | file]  [Open Plan File...]" above the tabs.
QLayout* DialTesterWindow::BuildPlanRow() {
  source_ = new ComboBox;
  source_->setObjectName("planSource");
  source_->setAccessibleName("Plan to test");
  source_->addItem("The form's plan");
  // The activated signal comes only from the user's choice, not from setCurrentIndex, so
  // OpenPlanFile can select the file's item without running SourceChosen.
  connect(source_, &QComboBox::activated, this, [this] { SourceChosen(); });
  openPlan_ = new QPushButton("&Open Plan File...");
  openPlan_->setObjectName("openPlanFile");
  openPlan_->setAccessibleName("Open plan file");
  openPlan_->setToolTip(
      "Test an XML parameter list or a configuration file instead of the form's plan");
  connect(openPlan_, &QPushButton::clicked, this, [this] { OpenPlanFile(); });
  planNote_ = new QLabel;
  planNote_->setObjectName("planNote");
  planNote_->setWordWrap(true);
  planNote_->setTextFormat(Qt::PlainText);  // a file's text is never markup
  planNote_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  planNote_->hide();
  auto* caption = new QLabel("&Test:");
  caption->setBuddy(source_);
  auto* row = new QHBoxLayout;
  row->addWidget(caption);
  row->addWidget(source_, 1);
  row->addWidget(openPlan_);
  return row;
}

QWidget* DialTesterWindow::BuildOutboundPage() {
  dialer_ = new ComboBox;
  dialer_->setObjectName("dialer");
  keys_ = Field("keys");
  // The keys of a phone's keypad.
  keys_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9*#]*"), keys_));
  outbound_ = {OutcomeLabel("outboundOutcome", "Outbound call outcome"),
               DetailsView("outboundDetails", "Outbound call details"), std::nullopt};
  // Another port needs its dialer prepared before ShowOutbound tests the keys on it.
  connect(dialer_, &QComboBox::currentIndexChanged, this, [this] {
    PrepareSelectedDialer();
    ShowOutbound();
  });
  // Typing leaves the port alone, so the dialer already prepared is used again.
  connect(keys_, &QLineEdit::textChanged, this, [this] { ShowOutbound(); });

  // Named for a screen reader by what they hold, not by their captions.
  dialer_->setAccessibleName("Phone port to dial from");
  keys_->setAccessibleName("Keys to dial");
  auto* page = new QWidget;
  auto* form = new QFormLayout;
  form->addRow("Dial from:", dialer_);
  form->addRow("Keys:", keys_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(outbound_.outcome);
  layout->addWidget(outbound_.details, 1);
  return page;
}

QWidget* DialTesterWindow::BuildInboundPage() {
  trunk_ = new ComboBox;
  trunk_->setObjectName("inboundTrunk");
  caller_ = Field("caller");
  called_ = Field("called");
  inbound_ = {OutcomeLabel("inboundOutcome", "Inbound call outcome"),
              DetailsView("inboundDetails", "Inbound call details"), std::nullopt};
  connect(trunk_, &QComboBox::currentIndexChanged, this, [this] { ShowInbound(); });
  connect(caller_, &QLineEdit::textChanged, this, [this] { ShowInbound(); });
  connect(called_, &QLineEdit::textChanged, this, [this] { ShowInbound(); });

  trunk_->setAccessibleName("Trunk the call arrives on");
  caller_->setAccessibleName("Caller's number");
  called_->setAccessibleName("Called number");
  auto* page = new QWidget;
  auto* form = new QFormLayout;
  form->addRow("Arriving on:", trunk_);
  form->addRow("Caller:", caller_);
  form->addRow("Called number:", called_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(inbound_.outcome);
  layout->addWidget(inbound_.details, 1);
  return page;
}

void DialTesterWindow::ShowResult(ResultView& view, const QString& text,
                                  std::optional<bool> reached, const QString& detailText) {
  // Stored first because ColourOutcome reads it, and kept so that a later palette change can
  // colour the outcome again without a new test. No value means there is nothing to judge yet, as
  // when no keys are typed.
  view.reached = reached;
  ColourOutcome(view);
  view.outcome->SetLiveText(text);
  view.details->setPlainText(detailText);
}

void DialTesterWindow::ColourOutcome(ResultView& view) {
  // A scheme change while the window is still being built.
  if (!view.outcome || !tabs_) return;
  if (!view.reached) {
    view.outcome->setPalette(QPalette());  // the window's own colours
    return;
  }
  QPalette palette = view.outcome->palette();
  // Only the text colour is replaced. It is picked for the colour of the tab page, since that is
  // what the label lies on.
  palette.setColor(QPalette::WindowText,
                   MeaningColourOn(*view.reached ? Meaning::Reached : Meaning::NotReached,
                                   TabPageColour(tabs_)));
  view.outcome->setPalette(palette);
}

// A new colour scheme recolours both outcomes.
void DialTesterWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ColourOutcome sets the palette of the labels, not of this window, so it does not bring this
  // event back here.
  if (event->type() == QEvent::PaletteChange) {
    ColourOutcome(outbound_);
    ColourOutcome(inbound_);
    callsDue_ = true;  // the table's marks follow the palette too
    ShowCallsIfDue();
  }
}

void DialTesterWindow::Refresh(const Configuration& config) {
  // An unchanged configuration costs only the comparison; choices, outcomes and table stay as they
  // are.
  if (shown_ && *shown_ == config) return;
  // Noted even while a file is tested, so that SourceChosen can return to the form's latest plan
  // and not to the one from before the file was opened.
  shown_ = config;
  if (!TestingFile()) UsePlan(dialplan::PlanFileFromConfiguration(config));
}

bool DialTesterWindow::TestingFile() const {
  // An opened file stays in file_ when the user goes back to the form's plan, so having one is not
  // enough: its item must also be selected.
  return file_ && source_->currentIndex() != kFormSource;
}

void DialTesterWindow::UsePlan(const dialplan::PlanFile& file) {
  plan_ = file.plan;
  areaCode_ = file.areaCode;
  // The order matters. FillChoices reads plan_ and changes the selection without signals, so the
  // dialer has to be prepared here by hand, and ShowOutbound needs that dialer.
  FillChoices();
  PrepareSelectedDialer();
  ShowOutbound();
  ShowInbound();
  callsDue_ = true;
  ShowCallsIfDue();
}

// The table is built only when its tab shows and the plan changed since.
void DialTesterWindow::ShowCallsIfDue() {
  // Several plan changes while another tab is in front lead to one build, made when the user turns
  // to All Calls. While that tab is in front, a new plan or palette rebuilds the table at once.
  if (!callsDue_ || tabs_->currentIndex() != kCallsTab) return;
  calls_->Show(dialplan::BuildCallsTable(plan_, areaCode_));
  callsDue_ = false;
  ++callsBuilds_;
}

void DialTesterWindow::OpenPlanFile() {
  const QString path = chooseFile_(this);
  if (path.isEmpty()) return;
  const QString name = QFileInfo(path).fileName();
  // Only a regular file is read, so that a pipe or a device picked here
  // cannot hold the window.
  const std::string filePath = FromQtPath(path);
  std::string reason;
  // A file that cannot be read, here or in the parse below, changes only the note. The plan under
  // test, the source choice and the file opened before stay in use.
  const std::optional<std::string> bytes = ReadWholeFile(filePath, &reason);
  if (!bytes) {
    planNote_->setText("Cannot open " + name + ": " +
                       QFile::decodeName(QByteArray::fromStdString(reason)) + ".");
    planNote_->show();
    return;
  }
  dialplan::PlanFile file = dialplan::ReadPlanFile(filePath, *bytes);
  if (file.error) {
    planNote_->setText("Cannot read " + name + ": " +
                       NoteText(Shortened(file.error->error.reason)) + " at byte " +
                       QString::number(file.error->error.position) + ".");
    planNote_->show();
    return;
  }
  QStringList note{"Testing the plan in " + name + "; the form is not followed."};
  for (const std::string& missing : file.missing)
    note << "The file lacks " + NoteText(missing) + ".";
  // The note is finished before file is moved into file_, as it takes the missing parts from file.
  planNote_->setText(note.join('\n'));
  planNote_->show();
  file_ = std::move(file);
  while (source_->count() > 1) source_->removeItem(1);
  // The choice holds at most two items, the form's plan and the file opened last; the item of an
  // earlier file has just been removed.
  source_->addItem("File: " + name);
  source_->setCurrentIndex(1);
  // Called after file_ and the selected item are set, because ShowInbound asks TestingFile which
  // source to name in its message.
  UsePlan(*file_);
}

// The form's plan again, or that of the file opened last.
void DialTesterWindow::SourceChosen() {
  planNote_->setVisible(TestingFile());
  if (TestingFile()) {
    // The file is not read again: its plan is the one parsed when it was opened.
    UsePlan(*file_);
  } else if (shown_) {
    // Before the first Refresh there is no configuration to go back to, and the window stays as it
    // is.
    UsePlan(dialplan::PlanFileFromConfiguration(*shown_));
  }
}

// The phone ports of the model and the auto attendant; the trunks whose
// inbound route the run wrote, and OBiTALK.
void DialTesterWindow::FillChoices() {
  std::vector<std::pair<std::string, std::string>> dialers;
  for (const dialplan::Dialer& dialer : plan_.dialers)
    dialers.emplace_back(dialer.name, dialer.name);
  Refill(dialer_, dialers);
  std::vector<std::pair<std::string, std::string>> trunks;
  for (const dialplan::InboundRouteText& route : plan_.inboundRoutes) {
    // OBiTALK is left out here and added once after the loop, so it is listed last, without a
    // duplicate, even when the plan has no route for it. The display name is shown, while the
    // token is what the tests look up.
    if (route.trunk != kObitalk) trunks.emplace_back(DisplayName(route.trunk), route.trunk);
  }
  trunks.emplace_back(DisplayName(kObitalk), kObitalk);
  Refill(trunk_, trunks);
}

void DialTesterWindow::PrepareSelectedDialer() {
  // Depends on the plan and the port but not on the keys, so it is done once for many keystrokes.
  // It must run again whenever either of the two changes, or ShowOutbound would test with the old
  // dialer.
  dialerReady_ = dialplan::PrepareDialer(plan_, Bytes(dialer_->currentData().toString()));
}

void DialTesterWindow::ShowOutbound() {
  const std::string keys = Bytes(keys_->text());
  // No keys is not a failed call: without a verdict the prompt keeps the window's own colours.
  if (keys.empty()) {
    ShowResult(outbound_, "Type the keys to dial.", std::nullopt, {});
    return;
  }
  const dialplan::OutboundTest test = dialplan::TestOutbound(dialerReady_, keys);
  const bool reached = dialplan::OutboundReachedTarget(test);
  // A call that reaches its target is shown as such first. Only for one that does not is an
  // unreadable plan told apart from a call that is simply not placed.
  const QString outcome = reached      ? Destinations(test.route)
                          : test.error ? QString(kUnreadable)
                                       : QString("No call is placed.");
  ShowResult(outbound_, WithChoiceNote(outcome, test.choices), reached,
             Lines(dialplan::DescribeOutboundTest(test)));
}

void DialTesterWindow::ShowInbound() {
  const std::string trunk = Bytes(trunk_->currentData().toString());
  // A trunk without a route is answered here, before any test. OBiTALK can get here, since it is
  // offered whether or not the plan has a route for it. The outcome counts as not reached and has
  // no details.
  if (!dialplan::FindInboundRoute(plan_, trunk)) {
    const QString source = TestingFile() ? "This plan file has" : "This configuration writes";
    ShowResult(inbound_, source + " no inbound call route for " + trunk_->currentText() + ".",
               false, {});
    return;
  }
  // Nothing is prepared ahead as it is for outbound calls: each change of trunk, caller or called
  // number runs the whole test. Empty numbers are passed on as they are.
  const dialplan::InboundTest test =
      dialplan::TestInbound(plan_, trunk, Bytes(caller_->text()), Bytes(called_->text()));
  const bool reached = dialplan::InboundReachedTarget(test);
  const QString outcome = reached      ? Destinations(test.route)
                          : test.error ? QString(kUnreadable)
                                       : QString("The call is not answered.");
  ShowResult(inbound_, WithChoiceNote(outcome, test.choices), reached,
             Lines(dialplan::DescribeInboundTest(test)));
}

}  // namespace routelark::ui
