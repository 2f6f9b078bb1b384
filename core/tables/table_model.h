#pragma once
// A view's table as raw values, for scripts and spreadsheets: the cells the
// text table pads into columns, without padding or header decoration. The
// writers decode the Windows-1252 bytes of the files to UTF-8, so any input
// gives valid output; file names stand as they are, unless they are no
// valid UTF-8.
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
//   reports also "summary":{KEY:COUNT,...} with each count's name in
//   snake_case ("name_dt_num"), and "title":TEXT after the view's name when
//   the table has one, and "fix_line":TEXT (null for none) last for a
//   table that ends in a line to paste. Keys keep the column order.
// A table of one provider (the lineup, the audit) names it: a first column
// "Provider" in TSV and CSV, and "provider":ID after the view's name in
// JSON (empty and null when no provider was chosen).
// A cell without a value (a join found nothing, or the file never gave the
// field) is no data, whatever the text prints there: an empty field in TSV
// and CSV, null in JSON. A value is the file's own text, even one that
// reads "   -".
//
// Who owns what. A Table is a value: its names, column names, title and
// summary are its own, and its rows are a RowSource that the copies of a
// table share and keep alive. Cells added to a table (Add, AddRow) are the
// table's own. A table of the loaded state reads it where it stands, through
// a source that holds a share of what it reads (RecordList::Share, and the
// lineup's cells), which no later load, renaming pass or reset changes. So
// a table may outlive every load, view and reset that comes after it, and
// prints the same whenever and wherever it is printed.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/records.h"
#include "core/text/mixed_text.h"

namespace chanxref {

// How a row reads at a glance: a clean match; a row where a join or every
// rule found nothing; a finding that needs the user's choice or action
// (an ambiguous match, a conflict, a disagreement); or a change that the
// table's line to paste makes for the user (fix_line).
enum class RowMark : std::uint8_t { Clean, Unmatched, Conflict, Fix };

// A cell: the bytes the text tables print for it, and whether they are a
// value. A cell without a value, where a join found nothing or where the
// record's file never gave the field, prints as its text in the text
// tables (the placeholder, or what the record holds for a field not given)
// and as no value in the machine formats and the table window. The optional
// like reading (bool, *, value_or) is about the value.
class CellValue {
 public:
  // No value: the text tables print the placeholder.
  constexpr CellValue() = default;
  constexpr CellValue(std::nullopt_t) {}
  // A value.
  constexpr CellValue(std::string_view text) : text_(text), value_(true) {}
  constexpr CellValue(const char* text) : CellValue(std::string_view(text)) {}
  CellValue(const std::string& text) : CellValue(std::string_view(text)) {}
  // A value when there is one.
  constexpr CellValue(const std::optional<std::string_view>& text) {
    if (text) *this = CellValue(*text);
  }
  // No value, printed as `shown`.
  static constexpr CellValue NoValue(std::string_view shown) {
    CellValue cell;
    cell.text_ = shown;
    return cell;
  }

  constexpr bool has_value() const { return value_; }
  constexpr explicit operator bool() const { return value_; }
  // The value's bytes (for a cell without one, what the text prints).
  constexpr const std::string_view& operator*() const { return text_; }
  constexpr const std::string_view* operator->() const { return &text_; }
  constexpr std::string_view value_or(std::string_view other) const { return value_ ? text_ : other; }
  // The cell as the text tables print it.
  constexpr std::string_view Shown() const { return text_; }

 private:
  std::string_view text_ = PlaceholderText;
  bool value_ = false;
};

inline std::string_view Shown(const CellValue& cell) { return cell.Shown(); }

// A record's field as a cell, the one way a record becomes cells: its text,
// a value when the record's file gave the field. The text tables print the
// same bytes either way; the machine formats and the window hold no
// placeholder.
template <typename Record>
CellValue FieldCell(const Record& record, typename Record::Field field) {
  const std::string& text = FieldText(record, field);
  return record.given.Has(field) ? CellValue(text) : CellValue::NoValue(text);
}

// Where a table's rows come from.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual std::size_t Rows() const = 0;
  // The cells of row `row` into cells[0..columns-1]: the one way rows are
  // read.
  virtual void Read(std::size_t row, CellValue* cells) const = 0;
  // The mark a source gives a row; nullopt leaves it to the cells.
  virtual std::optional<RowMark> Mark(std::size_t) const { return std::nullopt; }
  // For a reader that walks the rows in order (Table::ForEachRow), a
  // source whose rows lie anywhere in memory asks early for what Read(row)
  // will touch: first, some rows ahead, where the row's cells are (the
  // records it joins, or its cells read out of order); then, fewer rows
  // ahead, the texts they name.
  virtual bool ReadsAnywhere() const { return false; }
  virtual void PrefetchRow(std::size_t) const {}
  virtual void PrefetchTexts(std::size_t) const {}
};

// A table's rows as cells of bytes. A cell may be missing: a join found
// nothing for it (the text tables print the placeholder there).
class Table {
 public:
  Table() = default;
  explicit Table(std::vector<std::string> column_names) : columns(std::move(column_names)) {}

  // The view's name as the command line spells it and as the window calls
  // it; the view list sets both from its entry (names of static storage).
  std::string_view view;
  std::string_view caption;
  std::vector<std::string> columns;  // column names of the machine formats
  // The columns whose cells are file names, bytes of the user's file system
  // (core/text/mixed_text.h): the machine formats write them as they are
  // where they are valid UTF-8.
  std::vector<std::size_t> verbatim_columns;
  std::vector<std::pair<std::string, std::int64_t>> summary;  // the reports' counts, in order
  std::string title;  // a line that names what a report is of, above its header
  std::vector<TextSpan> title_verbatim;  // the file names it quotes (core/text/mixed_text.h)
  std::optional<std::string> provider;  // the provider id a table is of; "" for none chosen
  // The line a report tells the user to paste into a settings file, for
  // a report that ends in one; empty when there is nothing to paste.
  std::optional<std::string> fix_line;
  // How many entries (stations) that line sets.
  std::size_t fix_line_entries = 0;

  // Rows read from a source, shared with the table's copies.
  void SetRows(std::shared_ptr<const RowSource> rows) { rows_ = std::move(rows); }

  // Or cells added row by row, in column order.
  void Add(const CellValue& cell);
  void AddMissing();
  // A whole row; nullopt for a missing cell.
  void AddRow(std::initializer_list<CellValue> cells);
  void AddRow(std::initializer_list<CellValue> cells, RowMark mark);
  void ReserveRows(std::size_t rows);
  // The mark of an added row; unless set, Unmatched for a row with a cell
  // without a value and Clean otherwise.
  void SetMark(std::size_t row, RowMark mark);

  std::size_t RowCount() const { return Source().Rows(); }
  // Row `row`'s cells into cells[0..columns.size()-1].
  void ReadRow(std::size_t row, CellValue* cells) const { Source().Read(row, cells); }
  // use(row, cells) for every row in order, the rows ahead asked for early.
  template <typename Use>
  void ForEachRow(Use use) const;
  // The mark of a row whose cells are `cells`.
  RowMark Mark(std::size_t row, const CellValue* cells) const;
  RowMark Mark(std::size_t row) const;

  // One cell, for a reader that wants a few (a grid painting what it
  // shows; a test): the row read for it.
  CellValue At(std::size_t row, std::size_t column) const;
  // The cell's value; the empty text for a cell without one.
  std::string_view Cell(std::size_t row, std::size_t column) const { return At(row, column).value_or(""); }
  bool Missing(std::size_t row, std::size_t column) const { return !At(row, column); }
  // A row's cells as printed, for tests and diagnostics.
  std::vector<std::string> Row(std::size_t row) const;

 private:
  class Cells;
  // How many rows ahead ForEachRow asks for a row's texts; the row itself
  // is asked for twice as far ahead.
  static constexpr std::size_t kReadAhead = 8;

  const RowSource& Source() const;
  Cells& OwnCells();

  std::shared_ptr<const RowSource> rows_;  // null: no rows
  // The cells added, when they are the rows: shared with copies until one
  // of them adds more.
  std::shared_ptr<Cells> cells_;
};

template <typename Use>
void Table::ForEachRow(Use use) const {
  const RowSource& source = Source();
  const std::size_t rows = source.Rows();
  const bool ahead = source.ReadsAnywhere();
  std::vector<CellValue> cells(columns.size());
  for (std::size_t r = 0; r < rows; ++r) {
    if (ahead && r + 2 * kReadAhead < rows) source.PrefetchRow(r + 2 * kReadAhead);
    if (ahead && r + kReadAhead < rows) source.PrefetchTexts(r + kReadAhead);
    source.Read(r, cells.data());
    use(r, static_cast<const CellValue*>(cells.data()));
  }
}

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
