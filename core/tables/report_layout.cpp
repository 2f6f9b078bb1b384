/*
 * Prints a report table as aligned text. Fit measures each shown column as the widest of its title
 * and its cells, FormatLine pads each cell to that width, left or right as the column says, and
 * SummaryLines packs the table's counts into lines no wider than the pane. PrintReportTable runs
 * these in order and reads the rows twice: once to measure them and once to print them.
 */
#include "core/tables/report_layout.h"

#include <algorithm>
#include <string_view>

#include "core/text/text.h"

namespace chanxref {
namespace {

struct Layout {
  std::vector<std::size_t> shown;   // the text's columns, by table column
  std::vector<std::size_t> widths;  // of each shown column; the last is unpadded
};

Layout Fit(const std::vector<ReportColumn>& columns, const Table& table) {
  Layout layout;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // A column without a title is left out. `shown` maps a text column back to its table column,
    // so widths are indexed by i and cells by c.
    if (columns[c].title == nullptr) continue;
    layout.shown.push_back(c);
    layout.widths.push_back(std::string_view(columns[c].title).size());
  }
  table.ForEachRow([&layout](std::size_t, const CellValue* cells) {
    for (std::size_t i = 0; i < layout.shown.size(); ++i) {
      layout.widths[i] = std::max(layout.widths[i], Shown(cells[layout.shown[i]]).size());
    }
  });
  return layout;
}

template <typename CellOf>
std::string FormatLine(const std::vector<ReportColumn>& columns, const Layout& layout, CellOf cell_of) {
  std::string out;
  for (std::size_t i = 0; i < layout.shown.size(); ++i) {
    const std::size_t c = layout.shown[i];
    const std::string_view cell = cell_of(c);
    if (i > 0) out += ' ';
    // The last column gets no padding, so a long last value never widens the other lines.
    if (i + 1 == layout.shown.size()) {
      out += cell;
    } else if (columns[c].left) {
      AppendPadRight(out, cell, layout.widths[i]);
    } else {
      AppendPadLeft(out, cell, layout.widths[i]);
    }
  }
  // Empty cells at the end of a row would only leave padding behind.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// "name: count" items joined by ", ", broken into lines that fit the pane.
std::vector<std::string> SummaryLines(const Table& table) {
  std::vector<std::string> lines(1);
  for (const auto& [name, count] : table.summary) {
    const std::string item = name + ": " + std::to_string(count);
    std::string& line = lines.back();
    if (line.empty()) {
      line = item;
    } else if (line.size() + 2 + item.size() + 1 <= kPaneColumns) {
      line += ", ";
      line += item;
    } else {
      line += ',';
      lines.push_back(item);
    }
  }
  return lines;
}

}  // namespace

Table ReportTable(const std::vector<ReportColumn>& columns) {
  std::vector<std::string> keys;
  for (const ReportColumn& column : columns) keys.emplace_back(column.key);
  return Table(std::move(keys));
}

void PrintReportTable(const std::vector<ReportColumn>& columns, const Table& table, TextPane& pane) {
  const Layout layout = Fit(columns, table);
  pane.ClearPane();
  if (!table.title.empty()) pane.AddMixedLine({table.title, table.title_verbatim});
  pane.AddLine(FormatLine(columns, layout, [&](std::size_t c) { return std::string_view(columns[c].title); }));
  std::vector<std::string> dashes(columns.size());
  for (std::size_t i = 0; i < layout.shown.size(); ++i) {
    const std::size_t c = layout.shown[i];
    const std::size_t title = std::string_view(columns[c].title).size();
    // The last column's dashes only match its title, because its cells are not padded to a width.
    dashes[c].assign(i + 1 == layout.shown.size() ? title : layout.widths[i], '-');
  }
  pane.AddLine(FormatLine(columns, layout, [&](std::size_t c) { return std::string_view(dashes[c]); }));
  table.ForEachRow([&](std::size_t, const CellValue* cells) {
    pane.AddLine(FormatLine(columns, layout, [cells](std::size_t c) { return Shown(cells[c]); }));
  });
  pane.AddLine("");
  for (std::string& line : SummaryLines(table)) pane.AddLine(std::move(line));
}

}  // namespace chanxref
