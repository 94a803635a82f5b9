// SPDX-License-Identifier: Apache-2.0
// The Test Dialing window: keys dialed on a phone port or in the auto
// attendant, or an inbound call offered to a trunk or to OBiTALK, tried
// against the dial plan of the current configuration as the user types;
// and all kinds of calls at once, on the All Calls tab. Instead of the
// form's plan it can test a plan file the user opens (an XML parameter list
// or a configuration file). It only reads the configuration.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "dialplan/plans/dial_plan.h"
#include "dialplan/plans/plan_file.h"
#include "dialplan/questions/tester.h"
#include "model/configuration.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace routelark::ui {

class AllCallsView;
class LiveLabel;

class DialTesterWindow : public QWidget {
 public:
  explicit DialTesterWindow(QWidget* mainWindow);

  // Tries the typed call again on the configuration's dial plan; does
  // nothing when the configuration equals the one tried last, or while a
  // plan file is under test.
  void Refresh(const Configuration& config);

  // Asks for the plan file to open: a file dialog unless a test replaces it.
  using FileChooser = std::function<QString(QWidget* parent)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // How often the All Calls table was built, for tests.
  int CallsTableBuilds() const { return callsBuilds_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // One call's answer: a line that says where it goes, then the details.
  struct ResultView {
    LiveLabel* outcome = nullptr;
    QPlainTextEdit* details = nullptr;
    // Whether the outcome is shown in the colour of a reached target or of
    // a call that goes nowhere; none for a prompt, in the plain text colour.
    std::optional<bool> reached;
  };

  void ShowResult(ResultView& view, const QString& text, std::optional<bool> reached,
                  const QString& detailText);
  void ColourOutcome(ResultView& view);

  QWidget* BuildOutboundPage();
  QWidget* BuildInboundPage();
  QLayout* BuildPlanRow();
  void OpenPlanFile();
  void UsePlan(const dialplan::PlanFile& file);
  void SourceChosen();
  bool TestingFile() const;
  void ShowCallsIfDue();
  void FillChoices();
  void PrepareSelectedDialer();
  void ShowOutbound();
  void ShowInbound();

  QTabWidget* tabs_ = nullptr;
  QComboBox* dialer_;
  QLineEdit* keys_;
  ResultView outbound_;
  QComboBox* trunk_;
  QLineEdit* caller_;
  QLineEdit* called_;
  ResultView inbound_;

  QComboBox* source_;
  QPushButton* openPlan_;
  QLabel* planNote_;
  AllCallsView* calls_;

  std::optional<Configuration> shown_;
  std::optional<dialplan::PlanFile> file_;  // the plan file opened last
  dialplan::DialPlan plan_;
  std::string areaCode_;
  dialplan::PreparedDialer dialerReady_;
  bool callsDue_ = true;  // the plan changed since the table was built
  int callsBuilds_ = 0;
  FileChooser chooseFile_;
};

}  // namespace routelark::ui
