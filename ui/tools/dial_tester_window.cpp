#include "ui/tools/dial_tester_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialplan/from_generation.h"
#include "dialplan/report.h"
#include "generate/run.h"
#include "ui/access/combo_box.h"
#include "ui/tools/meaning_colours.h"
#include "ui/tools/tool_window_frame.h"

namespace routelark::ui {
namespace {

constexpr int kDefaultWidth = 560;
constexpr int kDefaultHeight = 520;
constexpr std::string_view kObitalk = "pp";
constexpr const char* kUnreadable = "The dial plan cannot be read, see below.";

QString Latin1(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

QString Lines(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) joined << Latin1(line);
  return joined.join('\n');
}

// "Goes to SP1 Service, number 14085551234", every terminal of the rule.
QString Destinations(const dialplan::RouteOutcome& route) {
  QStringList parts;
  for (const dialplan::RoutedTerminal& terminal : route.terminals) {
    QString part = Latin1(terminal.name);
    if (!terminal.number.empty()) part += ", number " + Latin1(dialplan::ShowNumber(terminal.number));
    parts << part;
  }
  return "Goes to " + parts.join("; ");
}

QString WithChoiceNote(QString outcome, dialplan::ModelChoices choices) {
  if (choices != 0) outcome += " (this rests on a model choice, see below)";
  return outcome;
}

// A screen reader reads the outcome itself as the label's name.
QLabel* OutcomeLabel(const char* name, const char* description) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setAccessibleDescription(description);
  label->setWordWrap(true);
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
  const QString kept = choice->currentData().toString();
  const QSignalBlocker quiet(choice);
  choice->clear();
  for (const auto& [text, token] : items) choice->addItem(Latin1(text), Latin1(token));
  choice->setCurrentIndex(std::max(0, choice->findData(kept)));
}

}  // namespace

DialTesterWindow::DialTesterWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
  setObjectName("DialTesterWindow");
  setWindowTitle("Test Dialing");
  MakeToolWindow(this);
  resize(kDefaultWidth, kDefaultHeight);
  tabs_ = new QTabWidget;
  tabs_->setObjectName("testTabs");
  tabs_->addTab(BuildOutboundPage(), "Outbound Call");
  tabs_->addTab(BuildInboundPage(), "Inbound Call");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  keys_->setFocus();  // typing starts at once
}

QWidget* DialTesterWindow::BuildOutboundPage() {
  dialer_ = new ComboBox;
  dialer_->setObjectName("dialer");
  keys_ = Field("keys");
  // The keys of a phone's keypad.
  keys_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9*#]*"), keys_));
  outbound_ = {OutcomeLabel("outboundOutcome", "Outbound call outcome"),
               DetailsView("outboundDetails", "Outbound call details")};
  connect(dialer_, &QComboBox::currentIndexChanged, this, [this] {
    PrepareSelectedDialer();
    ShowOutbound();
  });
  connect(keys_, &QLineEdit::textChanged, this, [this] { ShowOutbound(); });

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
              DetailsView("inboundDetails", "Inbound call details")};
  connect(trunk_, &QComboBox::currentIndexChanged, this, [this] { ShowInbound(); });
  connect(caller_, &QLineEdit::textChanged, this, [this] { ShowInbound(); });
  connect(called_, &QLineEdit::textChanged, this, [this] { ShowInbound(); });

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

void DialTesterWindow::ShowResult(ResultView& view, const QString& text, bool reached, const QString& detailText) {
  view.reached = reached;
  ColourOutcome(view);
  view.outcome->setText(text);
  view.details->setPlainText(detailText);
}

void DialTesterWindow::ColourOutcome(ResultView& view) {
  if (!view.outcome) return;  // a scheme change while the window is still being built
  QPalette palette = view.outcome->palette();
  palette.setColor(QPalette::WindowText,
                   MeaningColour(view.reached ? Meaning::Reached : Meaning::NotReached, this->palette()));
  view.outcome->setPalette(palette);
}

// A new colour scheme recolours both outcomes.
void DialTesterWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    ColourOutcome(outbound_);
    ColourOutcome(inbound_);
  }
}

void DialTesterWindow::Refresh(const Configuration& config) {
  if (shown_ && *shown_ == config) return;
  shown_ = config;
  plan_ = dialplan::DialPlanFromGeneration(config, RunGeneration(config));
  FillChoices();
  PrepareSelectedDialer();
  ShowOutbound();
  ShowInbound();
}

// The phone ports of the model and the auto attendant; the trunks whose
// inbound route the run wrote, and OBiTALK.
void DialTesterWindow::FillChoices() {
  std::vector<std::pair<std::string, std::string>> dialers;
  for (const dialplan::Dialer& dialer : plan_.dialers) dialers.emplace_back(dialer.name, dialer.name);
  Refill(dialer_, dialers);
  std::vector<std::pair<std::string, std::string>> trunks;
  for (const dialplan::InboundRouteText& route : plan_.inboundRoutes) {
    if (route.trunk != kObitalk) trunks.emplace_back(dialplan::DisplayName(route.trunk), route.trunk);
  }
  trunks.emplace_back(dialplan::DisplayName(kObitalk), kObitalk);
  Refill(trunk_, trunks);
}

void DialTesterWindow::PrepareSelectedDialer() {
  dialerReady_ = dialplan::PrepareDialer(plan_, Bytes(dialer_->currentData().toString()));
}

void DialTesterWindow::ShowOutbound() {
  const std::string keys = Bytes(keys_->text());
  if (keys.empty()) {
    ShowResult(outbound_, "Type the keys to dial.", true, {});
    return;
  }
  const dialplan::OutboundTest test = dialplan::TestOutbound(dialerReady_, keys);
  const bool reached = dialplan::OutboundReachedTarget(test);
  const QString outcome = reached      ? Destinations(test.route)
                          : test.error ? QString(kUnreadable)
                                       : QString("No call is placed.");
  ShowResult(outbound_, WithChoiceNote(outcome, test.choices), reached,
             Lines(dialplan::DescribeOutboundTest(test)));
}

void DialTesterWindow::ShowInbound() {
  const std::string trunk = Bytes(trunk_->currentData().toString());
  if (!dialplan::FindInboundRoute(plan_, trunk)) {
    ShowResult(inbound_, "This configuration writes no inbound call route for " + trunk_->currentText() + ".", false, {});
    return;
  }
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
