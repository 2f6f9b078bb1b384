/*
 * Turns report columns and a Table into text in a TextPane. PrintReportTable makes title and dash
 * cells, and FormatLine lays them out like every row, followed by an empty line and the summary.
 * ReportTable takes its keys from the same column list.
 */
#include "core/report_layout.h"

#include <string_view>

#include "core/text.h"

namespace chanxref {
namespace {

// Each cell after the first gets one leading blank. A width-0 cell is written unpadded, and is
// dropped with its blank when empty. For example, widths 4 (left) and 0 with cells "ab" and "x"
// give "ab   x".
template <typename CellOf>
std::string FormatLine(const std::vector<ReportColumn>& columns, CellOf cell_of) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ReportColumn& column = columns[i];
    const std::string_view cell = cell_of(i);
    if (column.width == 0) {
      if (cell.empty()) continue;
      if (i > 0) out += ' ';
      out += cell;
      continue;
    }
    if (i > 0) out += ' ';
    if (column.left) {
      AppendPadRight(out, cell, column.width);
    } else {
      AppendPadLeft(out, cell, column.width);
    }
  }
  // Empty cells at the end of a row would only leave padding behind.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

Table ReportTable(const char* view, const std::vector<ReportColumn>& columns) {
  std::vector<std::string> keys;
  for (const ReportColumn& column : columns) keys.emplace_back(column.key);
  return Table(view, std::move(keys));
}

void PrintReportTable(const std::vector<ReportColumn>& columns, const Table& table, TextPane& pane) {
  std::vector<std::string> titles;
  std::vector<std::string> dashes;
  for (const ReportColumn& column : columns) {
    titles.emplace_back(column.title);
    // The dashes span the column's width; for an unpadded column they span the title's length.
    dashes.emplace_back(column.width == 0 ? std::string(titles.back().size(), '-') : std::string(column.width, '-'));
  }
  pane.ClearPane();
  pane.AddLine(FormatLine(columns, [&](std::size_t i) { return std::string_view(titles[i]); }));
  pane.AddLine(FormatLine(columns, [&](std::size_t i) { return std::string_view(dashes[i]); }));
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    pane.AddLine(FormatLine(columns, [&](std::size_t i) { return table.Shown(r, i); }));
  }
  pane.AddLine("");
  std::string summary;
  // Gives "name: count" pairs joined by ", " in summary order, such as "in both: 3, only in Sage:
  // 1".
  for (const auto& [name, count] : table.summary) {
    if (!summary.empty()) summary += ", ";
    summary += name;
    summary += ": ";
    summary += std::to_string(count);
  }
  pane.AddLine(summary);
}

}  // namespace chanxref
