#pragma once
// How the reports print as text: an optional title line, a header of column
// titles, a line of dashes, one line per row, an empty line and the summary
// of counts. Each column is as wide as its widest cell or its title, so a
// long value never shifts the columns after it; the last column is left
// unpadded and blanks at the end of a line are cut. Some columns are data
// for the machine formats only and stay out of the text.

#include <cstddef>
#include <string>
#include <vector>

#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"

namespace chanxref {

// The width of the window's pane in characters of its fixed-pitch font: the
// reports keep their lines within it on ordinary data.
inline constexpr std::size_t kPaneColumns = 80;

struct ReportColumn {
  const char* key;    // column name in the machine formats
  const char* title;  // header word in the text table; nullptr: not in the text
  bool left;
};

// A table with the report's column names.
Table ReportTable(const std::vector<ReportColumn>& columns);

void PrintReportTable(const std::vector<ReportColumn>& columns, const Table& table, TextPane& pane);

}  // namespace chanxref
