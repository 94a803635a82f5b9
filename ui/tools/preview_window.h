// SPDX-License-Identifier: Apache-2.0
// The Preview Output window: the text listing of the current configuration
// exactly as Output Text File writes it, its warnings set off in colour, and
// under it what the dial-plan check finds, each finding named by the setting
// it comes from, and the rules that never win or make callers wait. A line of megabytes shows only
// its start, with a note of what is left out. It only reads the configuration.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "model/configuration.h"
#include "ui/tools/rule_weigher.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;

namespace routelark::ui {

class PreviewWindow : public QWidget {
 public:
  explicit PreviewWindow(QWidget* mainWindow);

  // Shows the listing of the configuration; does nothing when it equals the
  // one shown last. The scroll position stays where the user left it.
  void Refresh(const Configuration& config);

  // Whether the rule findings are still to be weighed: they follow a pause
  // in the edits and are weighed on a thread of their own, so that typing
  // never waits for them.
  bool Weighing() const;

  // The listing's bytes as the file holds them, CR LF line ends included.
  const std::string& ListingBytes() const { return bytes_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // `whole`: set the listing afresh rather than replace what changed.
  void ShowListing(std::size_t warningCount, bool whole);
  void FormatWarnings(std::size_t warningCount);
  void ColourFindings();
  void ShowFindings(const Configuration& config);
  bool WeighRules();  // false while the findings are being weighed
  void CopyListing();

  QPlainTextEdit* listing_;
  QListWidget* findings_;
  QListWidget* ruleFindings_;
  QCheckBox* wrap_;
  std::unique_ptr<RulesWeighing> weighing_;
  bool weighable_ = false;  // every map reads, so the rules can be weighed
  std::optional<Configuration> shown_;
  std::size_t warningCount_ = 0;
  std::string bytes_;
  QString shownText_;            // the listing as shown
  qsizetype shownWarnings_ = 0;  // where its warnings' lines begin
};

}  // namespace routelark::ui
