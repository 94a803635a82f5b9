// The Test Dialing window: keys dialed on a phone port or in the auto
// attendant, or an inbound call offered to a trunk or to OBiTALK, tried
// against the dial plan of the current configuration as the user types.
// It only reads the configuration.
#pragma once

#include <QWidget>
#include <optional>

#include "dialplan/dial_plan.h"
#include "dialplan/tester.h"
#include "model/configuration.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace routelark::ui {

class DialTesterWindow : public QWidget {
 public:
  explicit DialTesterWindow(QWidget* mainWindow);

  // Tries the typed call again on the configuration's dial plan; does
  // nothing when the configuration equals the one tried last.
  void Refresh(const Configuration& config);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // One call's answer: a line that says where it goes, then the details.
  struct ResultView {
    QLabel* outcome = nullptr;
    QPlainTextEdit* details = nullptr;
    bool reached = true;  // whether the outcome is shown in the colour of a reached target
  };

  void ShowResult(ResultView& view, const QString& text, bool reached, const QString& detailText);
  void ColourOutcome(ResultView& view);

  QWidget* BuildOutboundPage();
  QWidget* BuildInboundPage();
  void FillChoices();
  void PrepareSelectedDialer();
  void ShowOutbound();
  void ShowInbound();

  QTabWidget* tabs_;
  QComboBox* dialer_;
  QLineEdit* keys_;
  ResultView outbound_;
  QComboBox* trunk_;
  QLineEdit* caller_;
  QLineEdit* called_;
  ResultView inbound_;

  std::optional<Configuration> shown_;
  dialplan::DialPlan plan_;
  dialplan::PreparedDialer dialerReady_;
};

}  // namespace routelark::ui
