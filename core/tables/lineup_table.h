#pragma once
// The lineup table: seven columns, one row per station of the lineup. Cells
// are kept in one byte arena with offsets, since a large lineup has many
// short cells and a heap string per cell would cost several times the input.
// A lineup view's table pins the cells it shows (Pin): a later run, or a
// reset, then starts on cells of its own instead of changing those.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace chanxref {

// The lineup's columns by name. A column's number is its position in the
// sort drop-down, the value of SortColumn that sorts on it.
struct LineupCol {
  enum : int { kStnNum, kLineup, kOverride, kPhyOverride, kAvail, kStaName, kChannel, kCount };
};

class LineupCells {
 public:
  static constexpr int kColumns = LineupCol::kCount;
  void Clear();
  int Rows() const { return static_cast<int>(cells_.size() / kColumns); }
  void EnsureRows(int rows) {
    if (rows > Rows()) cells_.resize(static_cast<std::size_t>(rows) * kColumns);
  }
  // Room for `rows` rows and `bytes` bytes of cells.
  void Reserve(std::size_t rows, std::size_t bytes);
  // `value` false: a text the view prints where the file gave no value
  // (the listing's placeholder for a name it never found).
  void Set(int column, int row, std::string_view text, bool value = true) {
    EnsureRows(row + 1);
    Cell& cell = cells_[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
    cell.offset = arena_.size();
    cell.length = text.size() | (value ? 0 : kNoValue);
    arena_.append(text);
  }
  // The empty text for a row past the last.
  std::string_view Get(int column, int row) const {
    if (row < 0 || row >= Rows()) return {};
    const Cell& cell = cells_[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
    return std::string_view(arena_).substr(cell.offset, cell.length & ~kNoValue);
  }
  // Whether the cell is a value: true for an empty cell, false for a text
  // set without one.
  bool HasValue(int column, int row) const {
    if (row < 0 || row >= Rows()) return true;
    return (cells_[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)].length & kNoValue) == 0;
  }
  // For reading rows out of order: a row's cells, and the texts its cells
  // name (once its cells are in).
  void PrefetchCells(int row) const;
  void PrefetchTexts(int row) const;

 private:
  struct Cell {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  static constexpr std::uint64_t kNoValue = std::uint64_t{1} << 63;
  std::vector<Cell> cells_;
  std::string arena_;
};

class LineupTableT {
 public:
  static constexpr int kColumns = LineupCells::kColumns;
  void Clear();
  int Rows() const { return cells_->Rows(); }
  void EnsureRows(int rows) { Own().EnsureRows(rows); }
  void Reserve(std::size_t rows, std::size_t bytes) { Own().Reserve(rows, bytes); }
  void Set(int column, int row, std::string_view text, bool value = true) { Own().Set(column, row, text, value); }
  std::string_view Get(int column, int row) const { return cells_->Get(column, row); }
  bool HasValue(int column, int row) const { return cells_->HasValue(column, row); }
  // The cells as they stand, kept as they are for as long as the pin lives.
  std::shared_ptr<const LineupCells> Pin() const { return cells_; }

 private:
  // The cells to change: a copy first when a table pins them.
  LineupCells& Own() {
    if (cells_.use_count() > 1) Detach();
    return *cells_;
  }
  void Detach();
  std::shared_ptr<LineupCells> cells_ = std::make_shared<LineupCells>();
};

extern LineupTableT LineupTable;

}  // namespace chanxref
