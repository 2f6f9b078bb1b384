/*
 * Prints a list view's rows through a printf-style row format, after clearing the pane and writing
 * the header lines.
 */
#include "core/tables/row_printer.h"

#include <string>
#include <string_view>
#include <vector>

namespace chanxref {

void PrintRows(const Table& table, TextPane& pane, std::initializer_list<const char*> header, const RowFormat& row) {
  pane.ClearPane();
  for (const char* line : header) pane.AddLine(line);
  // The shown texts and the line buffer are reused for each row instead of being rebuilt per row.
  std::vector<std::string_view> shown(table.columns.size());
  std::string line;
  table.ForEachRow([&](std::size_t, const CellValue* cells) {
    for (std::size_t c = 0; c < shown.size(); ++c) shown[c] = Shown(cells[c]);
    line.clear();
    row.Append(line, shown.data(), row.ItemCount());
    pane.AddLineBytes(line);
  });
}

}  // namespace chanxref
