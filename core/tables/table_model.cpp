/*
 * Stores the rows a builder adds and writes tables as TSV, CSV and JSON. A table's rows come from
 * a RowSource: the table's own rows when they are set, else its added cells, else an empty source.
 * Each writer reads the rows, converts every cell to UTF-8 by its column (verbatim columns one
 * way, loaded Windows-1252 texts the other) and escapes it for the format. Added cells sit in one
 * arena shared between copies of a Table and copied on the first change, so one copy adding rows
 * leaves the other as it was.
 */
#include "core/tables/table_model.h"

#include <nlohmann/json.hpp>

#include "core/state/records.h"
#include "core/text/windows1252.h"

namespace chanxref {
namespace {

// Escapes the bytes that would end a field or a line, plus the backslash itself so that the
// escapes stay unambiguous: a tab becomes "\t" and a NUL becomes "\0".
void AppendTsvField(std::string_view utf8, std::string& out) {
  for (const char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
}

// A table of one provider leads each line with its provider, so that lines
// of several providers' tables can be put together.
void AppendTsvHeader(const Table& table, std::string& out) {
  if (table.provider) out += "Provider\t";
  const std::vector<std::string>& columns = table.columns;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += '\t';
    AppendTsvField(columns[i], out);
  }
  out += '\n';
}

void AppendCsvField(std::string_view utf8, std::string& out) {
  // A field is quoted only when it holds a quote, a comma, a CR or an LF. Inside the quotes each
  // quote is doubled, so a"b becomes "a""b".
  if (utf8.find_first_of("\",\r\n") == std::string_view::npos) {
    out += utf8;
    return;
  }
  out += '"';
  for (const char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvHeader(const Table& table, std::string& out) {
  if (table.provider) out += "Provider,";
  const std::vector<std::string>& columns = table.columns;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(columns[i], out);
  }
  // CSV lines end with CRLF, while TSV lines end with LF alone.
  out += "\r\n";
}

// A table's cells in UTF-8: the loaded texts decoded, the file names as
// they are where they are valid UTF-8.
class CellsInUtf8 {
 public:
  explicit CellsInUtf8(const Table& table) : verbatim_(table.columns.size()) {
    for (const std::size_t c : table.verbatim_columns) {
      if (c < verbatim_.size()) verbatim_[c] = true;
    }
  }
  std::string operator()(std::size_t column, std::string_view cell) const {
    return verbatim_[column] ? VerbatimToUtf8(cell) : Windows1252ToUtf8(cell);
  }

 private:
  std::vector<bool> verbatim_;
};

void AppendTsvRow(const Table& table, const CellsInUtf8& utf8, const CellValue* cells, std::string& out) {
  if (table.provider) {
    // The provider is decoded from Windows-1252 whatever the verbatim columns say.
    AppendTsvField(Windows1252ToUtf8(*table.provider), out);
    out += '\t';
  }
  const std::size_t columns = table.columns.size();
  for (std::size_t c = 0; c < columns; ++c) {
    if (c > 0) out += '\t';
    // A cell without a value is written as an empty field, so TSV and CSV cannot tell it apart
    // from an empty text; JSON writes it as null.
    AppendTsvField(utf8(c, cells[c].value_or("")), out);
  }
  out += '\n';
}

void AppendCsvRow(const Table& table, const CellsInUtf8& utf8, const CellValue* cells, std::string& out) {
  if (table.provider) {
    AppendCsvField(Windows1252ToUtf8(*table.provider), out);
    out += ',';
  }
  const std::size_t columns = table.columns.size();
  for (std::size_t c = 0; c < columns; ++c) {
    if (c > 0) out += ',';
    AppendCsvField(utf8(c, cells[c].value_or("")), out);
  }
  out += "\r\n";
}

// The rows numbered in `rows`, in that order.
template <typename Use>
void ForEachListedRow(const Table& table, std::span<const std::size_t> rows, Use use) {
  // One buffer of cells serves every listed row, and the rows are read in the order given.
  std::vector<CellValue> cells(table.columns.size());
  for (const std::size_t r : rows) {
    table.ReadRow(r, cells.data());
    use(static_cast<const CellValue*>(cells.data()));
  }
}

// A summary's name as a key: "name+DT+num" is "name_dt_num", "Sage
// channels" is "sage_channels".
std::string SnakeCase(std::string_view name) {
  std::string key;
  // `gap` records a run of other characters. It becomes a single underscore only between two word
  // characters, so leading and trailing punctuation vanishes: " a+b " gives "a_b". ASCII capitals
  // are lowered, and every other byte counts as a gap.
  bool gap = false;
  for (const char c : name) {
    const bool upper = c >= 'A' && c <= 'Z';
    if (upper || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap && !key.empty()) key += '_';
      key += upper ? static_cast<char>(c - 'A' + 'a') : c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return key;
}

const class NoRows : public RowSource {
 public:
  std::size_t Rows() const override { return 0; }
  void Read(std::size_t, CellValue*) const override {}
} kNoRows;

}  // namespace

// For any other name, `format` is left unchanged and the result is false. Names match
// case-sensitively.
bool ParseTableFormat(std::string_view name, TableFormat& format) {
  if (name == "text") format = TableFormat::Text;
  else if (name == "tsv") format = TableFormat::Tsv;
  else if (name == "csv") format = TableFormat::Csv;
  else if (name == "json") format = TableFormat::Json;
  else return false;
  return true;
}

// Added cells in one byte arena with offsets: a large table has many short
// cells, and a string per cell would cost several times their bytes.
class Table::Cells : public RowSource {
 public:
  explicit Cells(std::size_t columns) : columns_(columns) {}
  // A table with no columns has no rows, which also keeps the division away from zero.
  std::size_t Rows() const override { return columns_ == 0 ? 0 : slots_.size() / columns_; }
  void Read(std::size_t row, CellValue* cells) const override {
    const Slot* slot = slots_.data() + row * columns_;
    for (std::size_t c = 0; c < columns_; ++c) {
      if (slot[c].offset == kMissing) {
        cells[c] = CellValue();
        continue;
      }
      const std::string_view text = std::string_view(arena_).substr(slot[c].offset, slot[c].length & ~kNoValue);
      cells[c] = (slot[c].length & kNoValue) != 0 ? CellValue::NoValue(text) : CellValue(text);
    }
  }
  std::optional<RowMark> Mark(std::size_t row) const override {
    return row < marks_.size() ? marks_[row] : std::nullopt;
  }

  void Add(const CellValue& cell) {
    const std::string_view text = cell.Shown();
    // A valueless cell whose shown text is exactly the placeholder is stored as missing. It takes
    // no arena bytes and reads back as a default CellValue, not as a NoValue text.
    if (!cell && text == PlaceholderText) return AddMissing();
    slots_.push_back(Slot{arena_.size(), text.size() | (cell ? 0 : kNoValue)});
    arena_.append(text);
  }
  void AddMissing() { slots_.push_back(Slot{kMissing, 0}); }
  void Reserve(std::size_t rows) { slots_.reserve(rows * columns_); }
  void SetMark(std::size_t row, RowMark mark) {
    // Marks only reach as far as the highest row marked; rows past them read as unmarked.
    if (marks_.size() <= row) marks_.resize(row + 1);
    marks_[row] = mark;
  }

 private:
  // An offset that no arena can reach, marking a missing cell.
  static constexpr std::uint64_t kMissing = ~std::uint64_t{0};
  // In a slot's length: a cell without a value, printed as its text.
  static constexpr std::uint64_t kNoValue = std::uint64_t{1} << 63;
  struct Slot {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  std::size_t columns_;
  std::vector<Slot> slots_;
  std::string arena_;
  std::vector<std::optional<RowMark>> marks_;  // by row, as far as any was set
};

const RowSource& Table::Source() const {
  if (rows_) return *rows_;
  if (cells_) return *cells_;
  return kNoRows;
}

Table::Cells& Table::OwnCells() {
  // The first added cell creates the store. A store shared with another copy of the Table is
  // copied before it changes, so after Table b = a; b.Add(x), a keeps its rows.
  if (!cells_) {
    cells_ = std::make_shared<Cells>(columns.size());
  } else if (cells_.use_count() > 1) {
    cells_ = std::make_shared<Cells>(*cells_);
  }
  return *cells_;
}

void Table::Add(const CellValue& cell) { OwnCells().Add(cell); }

void Table::AddMissing() { OwnCells().AddMissing(); }

void Table::AddRow(std::initializer_list<CellValue> cells) {
  Cells& own = OwnCells();
  for (const CellValue& cell : cells) own.Add(cell);
}

void Table::AddRow(std::initializer_list<CellValue> cells, RowMark mark) {
  // The mark goes to the last row, which is the row just added only when `cells` holds one cell
  // per column.
  AddRow(cells);
  SetMark(RowCount() - 1, mark);
}

void Table::ReserveRows(std::size_t rows) { OwnCells().Reserve(rows); }

void Table::SetMark(std::size_t row, RowMark mark) { OwnCells().SetMark(row, mark); }

RowMark Table::Mark(std::size_t row, const CellValue* cells) const {
  // A mark set by the source wins. Otherwise a row with any cell lacking a value is Unmatched, and
  // any other row is Clean.
  if (const std::optional<RowMark> mark = Source().Mark(row)) return *mark;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    if (!cells[column]) return RowMark::Unmatched;
  }
  return RowMark::Clean;
}

RowMark Table::Mark(std::size_t row) const {
  // The whole row is read for a single answer, as it is in At and Row, so calling these per cell
  // costs one row read each time.
  std::vector<CellValue> cells(columns.size());
  ReadRow(row, cells.data());
  return Mark(row, cells.data());
}

CellValue Table::At(std::size_t row, std::size_t column) const {
  std::vector<CellValue> cells(columns.size());
  ReadRow(row, cells.data());
  return cells[column];
}

std::vector<std::string> Table::Row(std::size_t row) const {
  std::vector<CellValue> cells(columns.size());
  ReadRow(row, cells.data());
  std::vector<std::string> shown;
  for (const CellValue& cell : cells) shown.emplace_back(Shown(cell));
  return shown;
}

void AppendTsv(const Table& table, std::string& out) {
  AppendTsvHeader(table, out);
  const CellsInUtf8 utf8(table);
  table.ForEachRow([&](std::size_t, const CellValue* cells) { AppendTsvRow(table, utf8, cells, out); });
}

// Only the listed rows are written, in the order given, and a repeated number writes its row
// again.
void AppendTsv(const Table& table, std::span<const std::size_t> rows, std::string& out) {
  AppendTsvHeader(table, out);
  const CellsInUtf8 utf8(table);
  ForEachListedRow(table, rows, [&](const CellValue* cells) { AppendTsvRow(table, utf8, cells, out); });
}

void AppendCsv(const Table& table, std::string& out) {
  AppendCsvHeader(table, out);
  const CellsInUtf8 utf8(table);
  table.ForEachRow([&](std::size_t, const CellValue* cells) { AppendCsvRow(table, utf8, cells, out); });
}

void AppendCsv(const Table& table, std::span<const std::size_t> rows, std::string& out) {
  AppendCsvHeader(table, out);
  const CellsInUtf8 utf8(table);
  ForEachListedRow(table, rows, [&](const CellValue* cells) { AppendCsvRow(table, utf8, cells, out); });
}

void AppendJson(const Table& table, std::string& out) {
  // Written piece by piece so a large table never exists twice in memory;
  // every text still goes through the library's escaping.
  using Json = nlohmann::ordered_json;
  std::vector<std::string> keys;
  // Each column's key is escaped and dumped once, with its colon, instead of once per row.
  for (const std::string& column : table.columns) keys.push_back(Json(column).dump() + ':');
  out += "{\"view\":";
  out += Json(table.view).dump();
  if (table.provider) {
    out += ",\"provider\":";
    // An empty provider is written as null rather than as "".
    out += table.provider->empty() ? "null" : Json(Windows1252ToUtf8(*table.provider)).dump();
  }
  if (!table.title.empty()) {
    out += ",\"title\":";
    // The title mixes decoded text with verbatim parts; InvalidVerbatim::Decoded chooses how
    // verbatim bytes that are not valid UTF-8 are written.
    out += Json(MixedToUtf8(table.title, table.title_verbatim, InvalidVerbatim::Decoded)).dump();
  }
  out += ",\"columns\":";
  out += Json(table.columns).dump();
  out += ",\"rows\":[";
  const CellsInUtf8 utf8(table);
  table.ForEachRow([&](std::size_t r, const CellValue* cells) {
    // r is the row's index from ForEachRow, used to put a comma before every row but the first.
    out += r > 0 ? ",{" : "{";
    for (std::size_t c = 0; c < keys.size(); ++c) {
      if (c > 0) out += ',';
      out += keys[c];
      out += cells[c] ? Json(utf8(c, *cells[c])).dump() : "null";
    }
    out += '}';
  });
  out += ']';
  if (!table.summary.empty()) {
    Json summary = Json::object();
    // Summary names become snake_case keys, and two names that give the same key keep the later
    // count.
    for (const auto& [name, count] : table.summary) summary[SnakeCase(name)] = count;
    out += ",\"summary\":";
    out += summary.dump();
  }
  if (table.fix_line) {
    out += ",\"fix_line\":";
    // An empty fix line is written as null, and a table without a fix line gets no fix_line key.
    out += table.fix_line->empty() ? "null" : Json(Windows1252ToUtf8(*table.fix_line)).dump();
  }
  out += "}\n";
}

void AppendTable(const Table& table, TableFormat format, std::string& out) {
  switch (format) {
    case TableFormat::Tsv: AppendTsv(table, out); break;
    case TableFormat::Csv: AppendCsv(table, out); break;
    case TableFormat::Json: AppendJson(table, out); break;
    // Text has no machine form here, so nothing is appended.
    case TableFormat::Text: break;
  }
}

std::string CsvText(const Table& table) {
  std::string out;
  AppendCsv(table, out);
  return out;
}

}  // namespace chanxref
