// SPDX-License-Identifier: Apache-2.0
// The All Calls tab of Test Dialing: the routing table of the plan under
// test, one row per kind of call and one column per phone port. Calls that
// are not placed carry a cross and a tint, answers that rest on a model
// choice a star and another tint, both tints taken from the palette; the
// selected cell's whole answer shows below the table.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "dialplan/questions/calls_table.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace routelark::ui {

class AllCallsView : public QWidget {
 public:
  AllCallsView();
  void Show(const dialplan::CallsTable& table);

 private:
  void ShowDetails(int row, int column);

  QLabel* areaCode_;
  QTableWidget* table_;
  QPlainTextEdit* details_;
  // The whole answer of every port cell, by row and port.
  std::vector<std::vector<QString>> answers_;
};

}  // namespace routelark::ui
