/*
 * Backs the table window's grid. SetTable takes a table, folds every cell's bytes into one arena,
 * marks and counts the rows, and decides which columns are numeric. Order sorts the table's rows
 * into order_, and Refilter copies the rows that pass into shown_, which rowCount, data and
 * headerData read. Each change runs between beginResetModel and endResetModel, so attached views
 * drop their indexes. Filter text and cells compare as bytes folded through one code page, built
 * on first use.
 */
#include "ui/grid_model.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <utility>

#include "core/reports/channel_keys.h"
#include "core/text/text.h"
#include "ui/cp1252.h"

namespace {

// The characters the grid shows for the 256 bytes, read back: the byte of
// each shown character, and each byte's case-folded byte.
struct CodePage {
  QHash<char16_t, std::uint8_t> bytes;
  std::array<char, 256> fold{};

  CodePage() {
    std::array<char16_t, 256> shown{};
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      shown[static_cast<std::size_t>(b)] = DecodeBytes(std::string_view(&byte, 1)).at(0).unicode();
      bytes.insert(shown[static_cast<std::size_t>(b)], static_cast<std::uint8_t>(b));
    }
    for (int b = 0; b < 256; ++b) {
      // A byte folds to the byte that shows its folded character, or stays itself when no byte
      // shows that character; for example, the byte shown as 'A' folds to the byte shown as 'a'.
      const char16_t folded = QChar(shown[static_cast<std::size_t>(b)]).toCaseFolded().unicode();
      fold[static_cast<std::size_t>(b)] = static_cast<char>(bytes.value(folded, static_cast<std::uint8_t>(b)));
    }
  }
};

const CodePage& Page() {
  static const CodePage page;
  return page;
}

// A number: a channel number's grammar, digit groups with one ".", "-" or
// blank between groups.
bool IsNumber(std::string_view text) {
  // Only the grammar check's result is used; the groups themselves are ignored.
  return chanxref::ForEachNumberGroup(text, [](std::string_view) {});
}

// A number (IsNumber) as bytes that compare as its groups' values do, group
// by group: each group as its digit count in eight bytes, high byte first,
// then its digits without leading zeros. A number that ends sooner is a
// prefix of the longer one, and so comes first.
void AppendNumberKey(std::string_view number, std::string& out) {
  chanxref::ForEachNumberGroup(number, [&out](std::string_view digits) {
    // For example, "9" gives count 1 then '9', and "10" gives count 2 then "10", so 9 sorts before
    // 10 although "10" < "9" as text. Likewise "4.1" comes before "4.10", since the second group's
    // count 1 < 2.
    const std::uint64_t count = digits.size();
    for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((count >> shift) & 0xFF);
    out.append(digits);
  });
}

}  // namespace

void GridModel::SetTable(chanxref::Table table) {
  beginResetModel();
  table_ = std::move(table);
  const std::size_t rows = table_.RowCount();
  const std::size_t columns = table_.columns.size();
  const CodePage& page = Page();

  // Per-mark counts and action lists restart, because marks_ is indexed by table row and the
  // arrays are indexed by mark.
  marks_.resize(rows);
  mark_counts_.fill(0);
  for (std::vector<ActionCount>& actions : actions_) actions.clear();
  const auto action_column = std::find(table_.columns.begin(), table_.columns.end(), kActionColumn);
  // Without an Action column this equals the column count, which the action < columns test below
  // reads as a table without actions.
  const auto action = static_cast<std::size_t>(action_column - table_.columns.begin());
  folded_.clear();
  starts_.clear();
  starts_.reserve(rows * columns + 1);
  table_.ForEachRow([&](std::size_t r, const chanxref::CellValue* cells) {
    marks_[r] = table_.Mark(r, cells);
    ++mark_counts_[Slot(marks_[r])];
    if (action < columns) {
      std::vector<ActionCount>& counts = actions_[Slot(marks_[r])];
      // A cell with no value counts under the empty word, and the linear search keeps actions in
      // the order they first appear.
      const std::string_view word = cells[action].value_or("");
      const auto known = std::find_if(counts.begin(), counts.end(),
                                      [word](const ActionCount& count) { return count.first == word; });
      if (known == counts.end()) {
        counts.emplace_back(word, 1);
      } else {
        ++known->second;
      }
    }
    for (std::size_t c = 0; c < columns; ++c) {
      starts_.push_back(folded_.size());
      // Folding maps byte to byte, so each folded cell keeps its cell's length.
      for (const char byte : cells[c].value_or("")) folded_ += page.fold[static_cast<unsigned char>(byte)];
    }
  });
  // The closing start lets Folded read the last cell's end as starts_[i + 1].
  starts_.push_back(folded_.size());

  numeric_.assign(columns, false);
  for (std::size_t c = 0; c < columns; ++c) {
    bool any = false;
    bool all = true;
    // Empty and blank cells are skipped, and the scan stops at the first non-number; a column of
    // only empty cells is not numeric.
    for (std::size_t r = 0; r < rows && all; ++r) {
      const std::string_view cell = chanxref::TrimSpaces(Folded(r, c));
      if (cell.empty()) continue;
      any = true;
      all = IsNumber(cell);
    }
    numeric_[c] = any && all;
  }

  // A new table starts in its own order and keeps the current filter and problems-only setting.
  Order(-1, Qt::AscendingOrder);
  Refilter();
  endResetModel();
}

void GridModel::SetFilter(const QString& text) {
  std::string filter;
  bool possible = true;
  const CodePage& page = Page();
  for (const QChar ch : text) {
    // Each typed character maps back to its byte, directly or through its case fold. A character
    // with no byte makes the filter match nothing, rather than being dropped.
    auto byte = page.bytes.constFind(ch.unicode());
    if (byte == page.bytes.constEnd()) byte = page.bytes.constFind(ch.toCaseFolded().unicode());
    if (byte == page.bytes.constEnd()) {
      possible = false;
      continue;
    }
    filter += page.fold[*byte];
  }
  // No reset happens when the folded filter is unchanged, for example when "a" is retyped as "A".
  if (filter == filter_ && possible == filter_possible_) return;
  beginResetModel();
  filter_ = std::move(filter);
  filter_possible_ = possible;
  Refilter();
  endResetModel();
}

void GridModel::SetProblemsOnly(bool on) {
  if (on == problems_only_) return;
  beginResetModel();
  problems_only_ = on;
  Refilter();
  endResetModel();
}

void GridModel::SetTint(chanxref::RowMark mark, const QColor& tint) {
  if (mark == chanxref::RowMark::Clean) return;
  tints_[Slot(mark)] = tint;
  // Only the background changes, so every shown cell is announced for that role instead of
  // resetting the model.
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
  }
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The view's row is a position in shown_; the table row behind it indexes marks_ and the cells.
  const std::size_t row = shown_[static_cast<std::size_t>(index.row())];
  const auto column = static_cast<std::size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole: return DecodeBytes(table_.Cell(row, column));
    case Qt::BackgroundRole:
      if (marks_[row] == chanxref::RowMark::Clean) return {};
      return tints_[Slot(marks_[row])];
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (numeric_[column] ? Qt::AlignRight : Qt::AlignLeft));
    default: return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // The row's line in the text table, counted from 1.
    if (role != Qt::DisplayRole || section < 0 || static_cast<std::size_t>(section) >= shown_.size()) return {};
    // Showing the table row, not the position, keeps a row's number fixed through sorting and
    // filtering.
    return QString::number(shown_[static_cast<std::size_t>(section)] + 1);
  }
  if (section < 0 || static_cast<std::size_t>(section) >= table_.columns.size()) return {};
  if (role == Qt::DisplayRole) return DecodeBytes(table_.columns[static_cast<std::size_t>(section)]);
  if (role == Qt::InitialSortOrderRole) return static_cast<int>(Qt::AscendingOrder);
  return {};
}

void GridModel::sort(int column, Qt::SortOrder order) {
  beginResetModel();
  Order(column, order);
  Refilter();
  endResetModel();
}

std::string_view GridModel::Folded(std::size_t row, std::size_t column) const {
  // Here row is a table row, not a shown position; with 3 columns, row 2 column 1 is cell 7.
  const std::size_t cell = row * table_.columns.size() + column;
  return std::string_view(folded_).substr(starts_[cell], starts_[cell + 1] - starts_[cell]);
}

bool GridModel::Matches(std::size_t row) const {
  if (problems_only_ && marks_[row] == chanxref::RowMark::Clean) return false;
  if (!filter_possible_) return false;
  if (filter_.empty()) return true;
  for (std::size_t c = 0; c < table_.columns.size(); ++c) {
    if (Folded(row, c).find(filter_) != std::string_view::npos) return true;
  }
  return false;
}

void GridModel::Order(int column, Qt::SortOrder order) {
  const std::size_t rows = table_.RowCount();
  order_.resize(rows);
  if (column < 0 || static_cast<std::size_t>(column) >= table_.columns.size()) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    return;
  }
  struct Key {
    std::string_view text;
    std::size_t row;
  };
  std::vector<Key> keys;
  keys.reserve(rows);
  // Empty cells are kept apart so that they come last in both directions, in table order.
  std::vector<std::size_t> empty;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string_view text = chanxref::TrimSpaces(Folded(r, static_cast<std::size_t>(column)));
    if (text.empty()) {
      empty.push_back(r);
    } else {
      keys.push_back({text, r});
    }
  }
  // Numbers compare through keys that order as their values.
  std::string number_keys;
  if (numeric_[static_cast<std::size_t>(column)]) {
    std::vector<std::size_t> ends;
    ends.reserve(keys.size());
    for (const Key& key : keys) {
      AppendNumberKey(key.text, number_keys);
      ends.push_back(number_keys.size());
    }
    // Views into number_keys are taken only after every key is appended, because appending can
    // reallocate the string and move earlier keys.
    std::size_t start = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      keys[k].text = std::string_view(number_keys).substr(start, ends[k] - start);
      start = ends[k];
    }
  }
  const bool ascending = order == Qt::AscendingOrder;
  // The stable sort keeps equal rows in table order. Descending swaps the operands rather than
  // reversing the result, so ties keep table order there too.
  std::stable_sort(keys.begin(), keys.end(),
                   [ascending](const Key& a, const Key& b) { return ascending ? a.text < b.text : b.text < a.text; });
  std::size_t next = 0;
  for (const Key& key : keys) order_[next++] = key.row;
  for (const std::size_t row : empty) order_[next++] = row;
}

// shown_ keeps order_'s sequence, so filtering never changes the sort.
void GridModel::Refilter() {
  shown_.clear();
  for (const std::size_t row : order_) {
    if (Matches(row)) shown_.push_back(row);
  }
}
