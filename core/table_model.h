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
//   {"view":NAME,"columns":[...],"rows":[{COLUMN:VALUE,...},...]}, for the
//   reports also "summary":{NAME:COUNT,...}, and "title":TEXT after the
//   view's name when the table has one. Keys keep the column order.
// A cell where a join found nothing is data, not the placeholder the text
// prints: an empty field in TSV and CSV, null in JSON.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chanxref {

// How a row reads at a glance: a clean match; a row where a join or every
// rule found nothing; or a finding that needs the user's choice or action
// (an ambiguous match, a conflict, a disagreement).
enum class RowMark : std::uint8_t { Clean, Unmatched, Conflict };

// Where the cells of a table built from the loaded lists come from: the
// records themselves, read where they stand, so that printing a table costs
// no copy of its bytes.
class CellSource {
 public:
  virtual ~CellSource() = default;
  virtual std::size_t Rows() const = 0;
  // The cell's bytes; nullopt for a missing cell.
  virtual std::optional<std::string_view> At(std::size_t row, std::size_t column) const = 0;
  // The cells of a whole row as the text prints them (the placeholder for
  // a missing cell) into shown[0..columns-1]: one call where a printer
  // reads every cell.
  virtual void ShownRow(std::size_t row, std::size_t columns, std::string_view* shown) const;
};

// A table's rows as cells of bytes. A cell may be missing: a join found
// nothing for it (the text tables print the placeholder there). A table
// holds its cells in one byte arena (a large table has many short cells),
// or reads them from a CellSource.
class Table {
 public:
  Table() = default;
  Table(std::string view_name, std::vector<std::string> column_names)
      : view(std::move(view_name)), columns(std::move(column_names)) {}

  std::string view;                 // the view's name as the command line spells it
  std::vector<std::string> columns;  // column names of the machine formats
  std::vector<std::pair<std::string, std::int64_t>> summary;  // the reports' counts, in order
  std::string title;  // a line that names what a report is of, above its header
  // The view had no list to join its rows to (the SiliconDust listing
  // without a Zap2It listing): its text shows a fixed tail for those cells.
  bool join_skipped = false;

  // Cells read from the loaded records. Such a table reads the lists when
  // its cells are read: print it before anything loads or changes them, or
  // Keep it first.
  void SetSource(std::shared_ptr<const CellSource> source) { source_ = std::move(source); }
  // Copies the cells of a source into the table, so it no longer depends on
  // the loaded lists.
  void Keep();

  // Cells are added row by row, in column order.
  void Add(std::string_view text);
  void AddMissing();
  // A whole row; nullopt for a missing cell.
  void AddRow(std::initializer_list<std::optional<std::string_view>> cells);
  void ReserveRows(std::size_t rows);

  // The mark of a row; unless set, Unmatched for a row with a missing
  // cell and Clean otherwise.
  void SetMark(std::size_t row, RowMark mark);
  RowMark Mark(std::size_t row) const;

  std::size_t RowCount() const {
    if (source_) return source_->Rows();
    return columns.empty() ? 0 : cells_.size() / columns.size();
  }
  bool Missing(std::size_t row, std::size_t column) const {
    return source_ ? !source_->At(row, column) : At(row, column).offset == kMissing;
  }
  // The cell's bytes; the empty text for a missing cell.
  std::string_view Cell(std::size_t row, std::size_t column) const;
  // The cell as the text tables print it: the placeholder for a missing cell.
  std::string_view Shown(std::size_t row, std::size_t column) const;
  // A row's cells as printed, for tests and diagnostics.
  std::vector<std::string> Row(std::size_t row) const;
  // A row's cells as the text prints them, into shown[0..columns-1].
  void ShownRow(std::size_t row, std::string_view* shown) const;

 private:
  static constexpr std::uint64_t kMissing = ~std::uint64_t{0};
  struct Slot {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  const Slot& At(std::size_t row, std::size_t column) const { return cells_[row * columns.size() + column]; }
  std::shared_ptr<const CellSource> source_;  // null: the cells below
  std::vector<Slot> cells_;
  std::string arena_;
  std::vector<std::optional<RowMark>> marks_;  // by row, as far as any was set
};

enum class TableFormat { Text, Tsv, Csv, Json };

// "text", "tsv", "csv" or "json"; false for any other name.
bool ParseTableFormat(std::string_view name, TableFormat& format);

// Append the table in one of the three machine formats to `out`.
void AppendTsv(const Table& table, std::string& out);
void AppendCsv(const Table& table, std::string& out);
// The header and the rows numbered in `rows`, in that order (the rows a
// grid shows, sorted and filtered).
void AppendTsv(const Table& table, std::span<const std::size_t> rows, std::string& out);
void AppendCsv(const Table& table, std::span<const std::size_t> rows, std::string& out);
void AppendJson(const Table& table, std::string& out);
// Tsv, Csv or Json; Text is not a table format and appends nothing.
void AppendTable(const Table& table, TableFormat format, std::string& out);

// The table as CSV text (UTF-8), as the window puts it on the clipboard.
std::string CsvText(const Table& table);

}  // namespace chanxref
