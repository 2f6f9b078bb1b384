#pragma once
// The lineup table: seven columns, one row per station of the lineup. Cells
// are kept in one byte arena with offsets, since a large lineup has many
// short cells and a heap string per cell would cost several times the input.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_model.h"
#include "core/text.h"
#include "core/text_pane.h"
#include "core/view_list.h"

namespace chanxref {

class LineupTableT {
 public:
  static constexpr int kColumns = 7;
  void Clear();
  int Rows() const { return static_cast<int>(cells_.size() / kColumns); }
  void EnsureRows(int rows);
  // Room for `rows` rows and `bytes` bytes of cells.
  void Reserve(std::size_t rows, std::size_t bytes);
  void Set(int column, int row, std::string_view text);
  std::string_view Get(int column, int row) const;
  // Prefetch hints for reading rows out of order: a row's cells, and the
  // texts its cells name (read its cells first).
  void PrefetchCells(int row) const;
  void PrefetchTexts(int row) const;

 private:
  struct Cell {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  std::vector<Cell> cells_;
  std::string arena_;
};

extern LineupTableT LineupTable;

// Calls use(station, value) for each "station,value;" entry of a provider
// text: the value runs from the first "," to the first ";" (empty when the
// ";" is missing or stands first), and an entry without ";" is the last.
template <typename Use>
void ForEachLineupEntry(std::string_view text, Use use) {
  std::string_view rest = text;
  for (std::int64_t p = Pos(",", rest); p != 0; p = Pos(",", rest)) {
    const std::int64_t q = Pos(";", rest);
    use(CopyView(rest, 1, p - 1), CopyView(rest, p + 1, q - p - 1));
    // Without a ";" the rest stays as it is, so every further entry would
    // repeat this one with the same result.
    if (q == 0) return;
    rest = CopyView(rest, q + 1, static_cast<std::int64_t>(rest.size()));
  }
}

// The position of the first data source (0..data_source_count-1) whose
// provider id equals `provider_id` byte for byte, or -1.
int DataSourceOfProvider(std::string_view provider_id, int data_source_count);

// Calls use(station) for each station of an unavailable list: every station
// is ended by a ","; the text after the last "," is not a station.
template <typename Use>
void ForEachUnavailable(std::string_view list, Use use) {
  for (std::int64_t p = Pos(",", list); p != 0; p = Pos(",", list)) {
    use(CopyView(list, 1, p - 1));
    list.remove_prefix(static_cast<std::size_t>(p));
  }
}

// Reads "station,value;" entries of `text` into `column` (1-3) and appends
// stations met for the first time to StationList.
void ParseLineupString(std::string_view text, int column);

// The order in which the lineup view prints rows 0..rows-1 of LineupTable,
// sorted on SortColumn. Throws ConvertError when a sort key is not an integer.
std::vector<int> PlacementOrder(int rows);

// The entries of the sort drop-down, in column order.
const std::vector<std::string>& SortEntries();
void SortComboBoxChange(int selected_position);

// The lineup of the context's provider: LineupTable and StationList
// rebuilt, rows in the sorted order. A sort key that is not an integer
// ends the view with its ConvertError once the header is printed; the
// table and StationList keep what the run built. Never refuses.
BuiltView BuildLineupTable(const ViewContext& context);
void PrintLineupTable(const Table& table, TextPane& pane);
// The lineup of the provider at `provider_index` (-1: none) whose id is
// `provider_id`; `data_source_count` data sources are searched for its
// unavailable list.
void ShowLineupClick(TextPane& pane, int provider_index, std::string_view provider_id, int data_source_count);
// The same with the provider's id taken from ProviderList.
void ShowLineupClick(TextPane& pane, int provider_index);

}  // namespace chanxref
