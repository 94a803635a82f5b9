// SPDX-License-Identifier: Apache-2.0
// The Rule Builder window: one trunk's User Rules as rows of plain fields,
// one kind of rule per row, each with an example number and what the tester
// answers for it on every phone port that offers the trunk. Every edit of a
// row is written into the form as a user would type it (the trunk's tab
// selected, User Rules ticked, the text entered), so the form treats it as
// any edit; a rule that sends a number over this trunk from a port whose
// primary line is another one also writes that trunk's User Rules. Opening
// and closing it changes nothing. It follows every edit of the form.
#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialplan/checks/lint.h"
#include "dialplan/questions/row_proof.h"
#include "model/configuration.h"
#include "ui/tools/rule_weigher.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace routelark::ui {

class LiveLabel;

class RuleBuilderWindow : public QWidget {
 public:
  explicit RuleBuilderWindow(QWidget* mainWindow);

  // Follows the form: rows read again when the trunk's User Rules changed
  // there, proofs tried again on any change.
  void Refresh(const Configuration& config);
  // Shows the rows of `trunk` (a trunk index); one the model lacks is ignored.
  void ShowTrunk(int trunk);
  int Trunk() const { return trunk_; }
  // Whether edits are still on their way into the form.
  bool Writing() const { return !pending_.empty() || restore_; }
  // Whether the test calls or the findings beside the rows are still to
  // follow the last edit.
  bool Weighing() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RowControls {
    QWidget* frame = nullptr;
    QComboBox* kind = nullptr;
    QLabel* numberCaption = nullptr;
    QLineEdit* number = nullptr;
    QLabel* digitsCaption = nullptr;
    QSpinBox* digits = nullptr;
    QCheckBox* flag = nullptr;
    QLabel* otherCaption = nullptr;
    QLineEdit* other = nullptr;
    QLabel* textCaption = nullptr;
    QLineEdit* text = nullptr;
    QLineEdit* example = nullptr;
    LiveLabel* proof = nullptr;
    QPushButton* remove = nullptr;
  };

  void Follow(const Configuration& config);
  void FillTrunks();
  void ReadRows();
  void BuildRows();
  RowControls BuildRow(std::size_t index);
  void ShowRow(RowControls& controls, const dialplan::RuleRow& row);
  void ShowKind(RowControls& controls, const dialplan::RuleRow& row);
  void FitRowsWidth();
  void AlignColumns();
  void RowEdited(std::size_t index);
  void KindChosen(std::size_t index);
  void AddRow();
  void RemoveRow(std::size_t index);
  void Write();
  void ShowProofs();
  void ShowRowLines(const std::vector<dialplan::LintFinding>* findings);
  bool WeighRules();  // test calls, then findings; false while these are being weighed
  void Step();
  void AsPartOfTheEdit(QWidget* control, const std::function<void()>& act);
  void NameTrunkPicker();

  std::optional<Configuration> config_;
  int trunk_ = 0;
  std::vector<dialplan::RuleRow> rows_;
  std::vector<RowControls> controls_;
  std::string shownText_;  // the trunk's User Rules the rows were read from or write
  QComboBox* trunkPicker_ = nullptr;
  QComboBox* addKind_ = nullptr;
  QPushButton* add_ = nullptr;
  LiveLabel* status_ = nullptr;
  QWidget* rowsPane_ = nullptr;
  QScrollArea* rowsScroll_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
  // The rows' columns, the same in every row, and what they were measured for.
  std::array<int, 5> columns_{};
  QFont columnsFont_;
  int columnsRowDigits_ = 0;
  // Texts on their way into the form, by trunk, and the form's pages to
  // go back to once they are in.
  std::map<int, std::string> pending_;
  bool restore_ = false;
  QString returnPort_, returnTrunk_;
  int steps_ = 0;
  // The edit the form is told its events belong to, and the field it came from.
  QString editRun_;
  int edits_ = 0;
  QPointer<QWidget> lastEdited_;
  QPointer<QWidget> refocus_;
  bool building_ = false;
  // The rows' texts written into the form as the proofs see it, their test
  // calls, and the findings last weighed (shown until weighed again).
  std::optional<Configuration> written_;
  std::vector<dialplan::RowProof> proofs_;
  bool proofsDue_ = false;  // the rows changed since their test calls
  std::vector<dialplan::LintFinding> lastFindings_;
  std::unique_ptr<RulesWeighing> weighing_;
};

}  // namespace routelark::ui
