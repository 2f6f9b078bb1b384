#pragma once
// The lineup table: seven columns, one row per station of the lineup. Cells
// are kept in one byte arena with offsets, since a large lineup has many
// short cells and a heap string per cell would cost several times the input.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chanxref {

class LineupTableT {
 public:
  static constexpr int kColumns = 7;
  void Clear();
  int Rows() const { return static_cast<int>(cells_.size() / kColumns); }
  void EnsureRows(int rows);
  void Set(int column, int row, std::string_view text);
  std::string_view Get(int column, int row) const;

 private:
  struct Cell {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  std::vector<Cell> cells_;
  std::string arena_;
};

extern LineupTableT LineupTable;

// Reads "station,value;" entries of `text` into `column` (1-3) and appends
// stations met for the first time to StationList.
void ParseLineupString(std::string_view text, int column);

// The order in which the lineup view prints rows 0..rows-1 of LineupTable,
// sorted on SortColumn. Throws ConvertError when a sort key is not an integer.
std::vector<int> PlacementOrder(int rows);

}  // namespace chanxref
