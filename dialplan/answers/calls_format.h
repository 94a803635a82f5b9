// SPDX-License-Identifier: Apache-2.0
// The routing table and its changes as plain-text lines for a terminal:
// aligned columns, a "!" before every call that is not placed and "*n"
// after every answer that rests on model choice n, explained below.
#pragma once

#include <string>
#include <vector>

#include "dialplan/questions/calls_table.h"

namespace routelark::dialplan {

// One cell as the table shows it: "! no rule takes key 4 ("5")", "SP1 Service 5550123 *1".
// `choiceMarks` gets the model choices the mark numbers refer to.
std::string CellText(const AnswerSummary& summary, std::vector<ModelChoices>& choiceMarks);

// Rows of cells as lines with every column as wide as its widest cell.
std::vector<std::string> AlignColumns(const std::vector<std::vector<std::string>>& rows);
// What the marks mean: "! the call is not placed" when `notPlaced`, and
// the sentence of every marked choice; nothing when there is no mark.
void AddMarkLegend(std::vector<std::string>& lines, bool notPlaced,
                   const std::vector<ModelChoices>& marks);

std::vector<std::string> FormatCallsTable(const CallsTable& table);
// "No call changes." when there is none.
std::vector<std::string> FormatCallChanges(const std::vector<CallChange>& changes);

}  // namespace routelark::dialplan
