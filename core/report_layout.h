#pragma once
// How the reports print as text: a header of column titles, a line of
// dashes, one line per row, an empty line and the summary line of counts.
// Columns are padded to fixed widths; the last column is left unpadded and
// left out when empty, and blanks at the end of a line are cut.

#include <cstddef>
#include <string>
#include <vector>

#include "core/table_model.h"
#include "core/text_pane.h"

namespace chanxref {

struct ReportColumn {
  const char* key;    // column name in the machine formats
  const char* title;  // header word in the text table
  std::size_t width;  // 0: the last, unpadded column
  bool left;
};

// A table with the report's column names.
Table ReportTable(const char* view, const std::vector<ReportColumn>& columns);

void PrintReportTable(const std::vector<ReportColumn>& columns, const Table& table, TextPane& pane);

}  // namespace chanxref
