/*
 * Builds and writes the raw-value tables. A Table either owns its cells, each an offset and length
 * into one byte arena with a reserved offset marking a missing cell, or reads them through a
 * CellSource until Keep copies them in. The readers (Cell, Shown, Missing, ShownRow) branch on
 * whether a source is set. The writers walk the rows in order, convert each cell from Windows-1252
 * to UTF-8, then escape it for TSV, quote it for CSV, or let the JSON library encode it; column
 * names go out unconverted. AppendTable picks the writer by format.
 */
#include "core/table_model.h"

#include <nlohmann/json.hpp>

#include "core/records.h"
#include "core/windows1252.h"

namespace chanxref {
namespace {

// Works byte by byte: the escaped bytes are all ASCII, so multibyte UTF-8 sequences pass
// unchanged, while a tab inside "a<tab>b" becomes a backslash and a t.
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

void AppendTsvHeader(const std::vector<std::string>& columns, std::string& out) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += '\t';
    AppendTsvField(columns[i], out);
  }
  out += '\n';
}

void AppendCsvField(std::string_view utf8, std::string& out) {
  if (utf8.find_first_of("\",\r\n") == std::string_view::npos) {
    out += utf8;
    return;
  }
  out += '"';
  for (const char c : utf8) {
    // Each quote is written twice inside the surrounding quotes: say "hi", ok becomes "say ""hi"",
    // ok".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvHeader(const std::vector<std::string>& columns, std::string& out) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(columns[i], out);
  }
  out += "\r\n";
}

void AppendTsvRow(const Table& table, std::size_t r, std::string& out) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (c > 0) out += '\t';
    // A missing cell reads as empty through Cell, which gives an empty field.
    AppendTsvField(Windows1252ToUtf8(table.Cell(r, c)), out);
  }
  out += '\n';
}

void AppendCsvRow(const Table& table, std::size_t r, std::string& out) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (c > 0) out += ',';
    AppendCsvField(Windows1252ToUtf8(table.Cell(r, c)), out);
  }
  out += "\r\n";
}

}  // namespace

bool ParseTableFormat(std::string_view name, TableFormat& format) {
  // On an unknown name, `format` is left as it was.
  if (name == "text") format = TableFormat::Text;
  else if (name == "tsv") format = TableFormat::Tsv;
  else if (name == "csv") format = TableFormat::Csv;
  else if (name == "json") format = TableFormat::Json;
  else return false;
  return true;
}

void Table::Add(std::string_view text) {
  // The slot records where the text will start: with the arena "abc", adding "de" gives offset 3,
  // length 2 and the arena "abcde". An empty text still gets a real slot, unlike AddMissing.
  cells_.push_back(Slot{arena_.size(), text.size()});
  arena_.append(text);
}

void Table::AddMissing() { cells_.push_back(Slot{kMissing, 0}); }

// Each row needs exactly columns.size() cells, since slots are found at row * columns + column.
void Table::AddRow(std::initializer_list<std::optional<std::string_view>> cells) {
  for (const std::optional<std::string_view>& cell : cells) {
    if (cell) {
      Add(*cell);
    } else {
      AddMissing();
    }
  }
}

void Table::SetMark(std::size_t row, RowMark mark) {
  // marks_ grows only up to the highest row marked; the rows between hold no mark.
  if (marks_.size() <= row) marks_.resize(row + 1);
  marks_[row] = mark;
}

RowMark Table::Mark(std::size_t row) const {
  // A set mark wins; otherwise the mark is derived from the row's cells on each call.
  if (row < marks_.size() && marks_[row]) return *marks_[row];
  for (std::size_t column = 0; column < columns.size(); ++column) {
    if (Missing(row, column)) return RowMark::Unmatched;
  }
  return RowMark::Clean;
}

void Table::ReserveRows(std::size_t rows) { cells_.reserve(rows * columns.size()); }

void Table::Keep() {
  if (!source_) return;
  // Moving the source out first makes the table read its own cells from here on, while the local
  // pointer keeps the source alive for the copying loop.
  const std::shared_ptr<const CellSource> source = std::move(source_);
  const std::size_t rows = source->Rows();
  cells_.clear();
  arena_.clear();
  ReserveRows(rows);
  // Row by row in column order, matching how At addresses the slots.
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::optional<std::string_view> cell = source->At(r, c);
      if (cell) {
        Add(*cell);
      } else {
        AddMissing();
      }
    }
  }
}

std::string_view Table::Cell(std::size_t row, std::size_t column) const {
  if (source_) return source_->At(row, column).value_or(std::string_view());
  const Slot& slot = At(row, column);
  if (slot.offset == kMissing) return {};
  // The view points into arena_, so any later Add may reallocate the arena and leave earlier views
  // dangling.
  return std::string_view(arena_).substr(slot.offset, slot.length);
}

std::string_view Table::Shown(std::size_t row, std::size_t column) const {
  if (source_) return source_->At(row, column).value_or(std::string_view(PlaceholderText));
  return Missing(row, column) ? std::string_view(PlaceholderText) : Cell(row, column);
}

void CellSource::ShownRow(std::size_t row, std::size_t columns, std::string_view* shown) const {
  for (std::size_t column = 0; column < columns; ++column) {
    // The default makes one At call per cell; a source may override it to fill the whole row at
    // once.
    shown[column] = At(row, column).value_or(std::string_view(PlaceholderText));
  }
}

// `shown` must have room for columns.size() views.
void Table::ShownRow(std::size_t row, std::string_view* shown) const {
  if (source_) {
    source_->ShownRow(row, columns.size(), shown);
    return;
  }
  for (std::size_t column = 0; column < columns.size(); ++column) shown[column] = Shown(row, column);
}

std::vector<std::string> Table::Row(std::size_t row) const {
  std::vector<std::string> cells;
  for (std::size_t column = 0; column < columns.size(); ++column) cells.emplace_back(Shown(row, column));
  return cells;
}

void AppendTsv(const Table& table, std::string& out) {
  AppendTsvHeader(table.columns, out);
  for (std::size_t r = 0; r < table.RowCount(); ++r) AppendTsvRow(table, r, out);
}

void AppendTsv(const Table& table, std::span<const std::size_t> rows, std::string& out) {
  AppendTsvHeader(table.columns, out);
  // Rows come out in the span's order, and a row listed twice is written twice.
  for (const std::size_t r : rows) AppendTsvRow(table, r, out);
}

void AppendCsv(const Table& table, std::string& out) {
  AppendCsvHeader(table.columns, out);
  for (std::size_t r = 0; r < table.RowCount(); ++r) AppendCsvRow(table, r, out);
}

void AppendCsv(const Table& table, std::span<const std::size_t> rows, std::string& out) {
  AppendCsvHeader(table.columns, out);
  for (const std::size_t r : rows) AppendCsvRow(table, r, out);
}

void AppendJson(const Table& table, std::string& out) {
  // Written piece by piece so a large table never exists twice in memory;
  // every text still goes through the library's escaping.
  using Json = nlohmann::ordered_json;
  std::vector<std::string> keys;
  // Each key is built once per column: the column's JSON string followed by a colon, e.g.
  // "Channel": .
  for (const std::string& column : table.columns) keys.push_back(Json(column).dump() + ':');
  out += "{\"view\":";
  out += Json(table.view).dump();
  if (!table.title.empty()) {
    out += ",\"title\":";
    out += Json(Windows1252ToUtf8(table.title)).dump();
  }
  out += ",\"columns\":";
  out += Json(table.columns).dump();
  out += ",\"rows\":[";
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    out += r > 0 ? ",{" : "{";
    for (std::size_t c = 0; c < keys.size(); ++c) {
      if (c > 0) out += ',';
      out += keys[c];
      // A missing cell becomes null, while an empty cell becomes the empty string.
      out += table.Missing(r, c) ? "null" : Json(Windows1252ToUtf8(table.Cell(r, c))).dump();
    }
    out += '}';
  }
  out += ']';
  if (!table.summary.empty()) {
    Json summary = Json::object();
    // ordered_json keeps the summary names in insertion order; a repeated name keeps its first
    // place and takes the later count.
    for (const auto& [name, count] : table.summary) summary[name] = count;
    out += ",\"summary\":";
    out += summary.dump();
  }
  out += "}\n";
}

void AppendTable(const Table& table, TableFormat format, std::string& out) {
  switch (format) {
    case TableFormat::Tsv: AppendTsv(table, out); break;
    case TableFormat::Csv: AppendCsv(table, out); break;
    case TableFormat::Json: AppendJson(table, out); break;
    case TableFormat::Text: break;
  }
}

std::string CsvText(const Table& table) {
  std::string out;
  AppendCsv(table, out);
  return out;
}

}  // namespace chanxref
