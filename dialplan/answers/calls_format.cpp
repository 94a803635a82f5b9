// SPDX-License-Identifier: Apache-2.0
#include "dialplan/answers/calls_format.h"

#include <algorithm>

#include "dialplan/engine/model_choices.h"

namespace routelark::dialplan {
namespace {

// The number of every single choice in `choices`, "*1*3", numbering the
// choices in the order they are first met.
std::string ChoiceMarks(ModelChoices choices, std::vector<ModelChoices>& seen) {
  std::string marks;
  // The bit climbs until the shift pushes it out and leaves zero, so choices are taken lowest
  // first. With seen holding only 4 and choices 5, bit 1 is appended as the second entry and bit 4
  // is found as the first: "*2*1".
  for (ModelChoices bit = 1; bit != 0; bit <<= 1) {
    if (!(choices & bit)) continue;
    auto at = std::find(seen.begin(), seen.end(), bit);
    // Inserting can move the vector's storage, so the iterator is taken from the insertion.
    if (at == seen.end()) at = seen.insert(seen.end(), bit);
    marks += "*" + std::to_string(at - seen.begin() + 1);
  }
  return marks;
}

}  // namespace

std::vector<std::string> AlignColumns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; a longer one adds columns that start at width zero.
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Two spaces follow the widest cell: in a column 5 wide, "Call" gets 5 - 4 + 2 = 3. A row's
      // last cell gets none, so lines have no trailing padding.
      if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
    }
    lines.push_back(line);
  }
  return lines;
}

void AddMarkLegend(std::vector<std::string>& lines, bool notPlaced,
                   const std::vector<ModelChoices>& marks) {
  if (!notPlaced && marks.empty()) return;
  lines.push_back("");
  if (notPlaced) lines.push_back("! the call is not placed");
  for (std::size_t i = 0; i < marks.size(); ++i) {
    for (std::string_view words : DescribeModelChoices(marks[i])) {
      // The number is the position in the list plus one, as in ChoiceMarks, so the list must
      // arrive in the order the cells filled it.
      lines.push_back("*" + std::to_string(i + 1) + " model choice: " + std::string(words));
    }
  }
}

// May append to choiceMarks, so the order of calls decides the numbering.
std::string CellText(const AnswerSummary& summary, std::vector<ModelChoices>& choiceMarks) {
  std::string text = summary.outcome == Outcome::Reached ? "" : "! ";
  text += summary.Text();
  if (std::string marks = ChoiceMarks(summary.choices, choiceMarks); !marks.empty()) {
    text += " " + marks;
  }
  return text;
}

std::vector<std::string> FormatCallsTable(const CallsTable& table) {
  std::vector<std::string> lines;
  lines.push_back("Numbers use the area code " + table.areaCode +
                  (table.areaCodeAssumed ? " (assumed: the plan names none)." : "."));
  lines.push_back("");
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header = {"Call", "Keys"};
  header.insert(header.end(), table.ports.begin(), table.ports.end());
  rows.push_back(header);
  // Shared by all cells, so one choice has the same number throughout the table and the legend can
  // explain it once.
  std::vector<ModelChoices> marks;
  bool notPlaced = false;
  for (const CallRow& row : table.rows) {
    std::vector<std::string> cells = {row.kind, row.keys};
    for (const CallCell& cell : row.cells) {
      cells.push_back(CellText(cell.summary, marks));
      notPlaced |= cell.summary.outcome != Outcome::Reached;
    }
    rows.push_back(std::move(cells));
  }
  for (std::string& line : AlignColumns(rows)) lines.push_back(std::move(line));
  AddMarkLegend(lines, notPlaced, marks);
  return lines;
}

std::vector<std::string> FormatCallChanges(const std::vector<CallChange>& changes) {
  if (changes.empty()) return {"No call changes."};
  std::vector<std::vector<std::string>> rows = {{"Call", "Keys", "Port", "Before", "After"}};
  std::vector<ModelChoices> marks;
  bool notPlaced = false;
  for (const CallChange& change : changes) {
    // A braced list is evaluated from left to right, so the choices of the earlier plan are
    // numbered before those of the later one.
    rows.push_back({change.kind, change.keys, change.port,
                    change.before ? CellText(*change.before, marks) : "(not in this plan)",
                    change.after ? CellText(*change.after, marks) : "(not in this plan)"});
    // A side that is absent carries no "!" and so does not call for the legend's line about calls
    // not placed.
    for (const auto& side : {change.before, change.after}) {
      notPlaced |= side && side->outcome != Outcome::Reached;
    }
  }
  std::vector<std::string> lines = AlignColumns(rows);
  AddMarkLegend(lines, notPlaced, marks);
  return lines;
}

}  // namespace routelark::dialplan
