#pragma once
// A view's table as raw values, for scripts and spreadsheets: the cells the
// text table pads into columns, without padding or header decoration. The
// writers decode the Windows-1252 bytes of the files to UTF-8, so any input
// gives valid output.
//
// Formats:
// - tsv: a header row of column names, then one line per row; fields end in
//   a tab, lines in LF. Inside a field a backslash is written "\\", a tab
//   "\t", an LF "\n", a CR "\r" and a NUL "\0"; nothing else is escaped.
// - csv: RFC 4180: a header row, records ended by CR LF; a field that holds
//   a double quote, a comma, a CR or an LF is put in double quotes, with
//   each double quote inside written twice. Other bytes (NUL included) stand
//   as they are.
// - json: one object per table on one line, ended by LF:
//   {"view":NAME,"columns":[...],"rows":[{COLUMN:VALUE,...},...]} and, for
//   the reports, "summary":{NAME:COUNT,...}. Keys keep the column order.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chanxref {

struct Table {
  std::string view;  // the view's name as the command line spells it
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;  // each as many cells as columns
  std::vector<std::pair<std::string, std::int64_t>> summary;  // the reports' counts, in order
};

enum class TableFormat { Text, Tsv, Csv, Json };

// "text", "tsv", "csv" or "json"; false for any other name.
bool ParseTableFormat(std::string_view name, TableFormat& format);

// Windows-1252 to UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, so every byte string decodes.
std::string Windows1252ToUtf8(std::string_view bytes);

// Append the table in one of the three machine formats to `out`.
void AppendTsv(const Table& table, std::string& out);
void AppendCsv(const Table& table, std::string& out);
void AppendJson(const Table& table, std::string& out);
// Tsv, Csv or Json; Text is not a table format and appends nothing.
void AppendTable(const Table& table, TableFormat format, std::string& out);

// The table as CSV text (UTF-8), as the window puts it on the clipboard.
std::string CsvText(const Table& table);

}  // namespace chanxref
