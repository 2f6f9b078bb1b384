// The lineup view: one row per station that a provider's lineup, lineup
// overrides or physical overrides name, in the order first met, sorted on
// the chosen column. The sort gives the order of a selection sort that takes
// the lowest key and keeps ties in station order: every key is converted
// once, in the order that sort's first pass converts them (rows 1, 0, 2, 3,
// ...), so a bad key fails with the same text, and a stable sort follows.

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

#include "core/errors.h"
#include "core/first_index.h"
#include "core/huge_pages.h"
#include "core/lineup.h"
#include "core/sort_keys.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {

LineupTableT LineupTable;

void LineupTableT::Clear() {
  cells_.clear();
  arena_.clear();
}

void LineupTableT::EnsureRows(int rows) {
  if (rows > Rows()) cells_.resize(static_cast<std::size_t>(rows) * kColumns);
}

void LineupTableT::Reserve(std::size_t rows, std::size_t bytes) {
  cells_.reserve(rows * kColumns);
  AdviseHugePages(cells_.data() + cells_.size(), cells_.data() + cells_.capacity());
  arena_.reserve(bytes);
  AdviseHugePages(arena_.data() + arena_.size(), arena_.data() + arena_.capacity());
}

void LineupTableT::Set(int column, int row, std::string_view text) {
  EnsureRows(row + 1);
  Cell& cell = cells_[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
  cell.offset = arena_.size();
  cell.length = text.size();
  arena_.append(text);
}

void LineupTableT::PrefetchCells(int row) const {
  const Cell* cells = cells_.data() + static_cast<std::size_t>(row) * kColumns;
  __builtin_prefetch(cells);
  __builtin_prefetch(cells + kColumns - 1);
}

void LineupTableT::PrefetchTexts(int row) const {
  const Cell* cells = cells_.data() + static_cast<std::size_t>(row) * kColumns;
  for (int column = 0; column < kColumns; ++column) __builtin_prefetch(arena_.data() + cells[column].offset);
}

std::string_view LineupTableT::Get(int column, int row) const {
  if (row < 0 || row >= Rows()) return {};
  const Cell& cell = cells_[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
  return std::string_view(arena_).substr(cell.offset, cell.length);
}

void ParseLineupString(std::string_view text, int column) {
  ForEachLineupEntry(text, [column](std::string_view station, std::string_view value) {
    LineupTable.Set(column, StationList.FindOrAppend(station), value);
  });
}

int DataSourceOfProvider(std::string_view provider_id, int data_source_count) {
  for (int d = 0; d < data_source_count; ++d) {
    if (TableEntry(DsProviderIds, d) == provider_id) return d;
  }
  return -1;
}

const std::vector<std::string>& SortEntries() {
  static const std::vector<std::string> entries = {"StnNum",   "Lineup",   "Override", "Phy-Override",
                                                   "Avail",    "Sta Name", "Channel "};
  return entries;
}

void SortComboBoxChange(int selected_position) { SortColumn = selected_position; }

namespace {

void MarkUnavailable(std::string_view provider_id, int data_source_count) {
  const int d = DataSourceOfProvider(provider_id, data_source_count);
  if (d == -1) return;
  ForEachUnavailable(TableEntry(UnavailableStations, d), [](std::string_view station) {
    const int r = StationList.Find(station);
    if (r != -1) LineupTable.Set(4, r, "no");
  });
}

}  // namespace

std::vector<int> PlacementOrder(int rows) {
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  const int column = SortColumn;
  if (rows < 2 || column < 0 || column > 6) return order;
  if (column == 4 || column == 5) {
    // Each cell is read once; equal texts keep their rows' order.
    std::vector<std::string_view> texts(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) texts[static_cast<std::size_t>(r)] = LineupTable.Get(column, r);
    std::sort(order.begin(), order.end(), [&texts](int a, int b) {
      const int order_of = texts[static_cast<std::size_t>(a)].compare(texts[static_cast<std::size_t>(b)]);
      return order_of < 0 || (order_of == 0 && a < b);
    });
    return order;
  }
  const auto key_of = (column == 2 || column == 3) ? DashKey : AmpersandKey;
  std::vector<std::int32_t> keys(static_cast<std::size_t>(rows));
  keys[1] = key_of(LineupTable.Get(column, 1));
  keys[0] = key_of(LineupTable.Get(column, 0));
  for (int r = 2; r < rows; ++r) keys[static_cast<std::size_t>(r)] = key_of(LineupTable.Get(column, r));
  // Key (sign bit flipped, so that unsigned order is signed order) above the
  // row number: sorting these words orders by key and then by row, the
  // stable order, in one contiguous pass.
  std::vector<std::uint64_t> words(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    const auto key = static_cast<std::uint32_t>(keys[static_cast<std::size_t>(r)]) ^ 0x80000000u;
    words[static_cast<std::size_t>(r)] = (static_cast<std::uint64_t>(key) << 32) | static_cast<std::uint32_t>(r);
  }
  std::sort(words.begin(), words.end());
  for (int k = 0; k < rows; ++k) {
    order[static_cast<std::size_t>(k)] = static_cast<int>(words[static_cast<std::size_t>(k)] & 0xFFFFFFFFu);
  }
  return order;
}

namespace {

// The rows of LineupTable in the order they print.
class LineupRows : public CellSource {
 public:
  explicit LineupRows(std::vector<int> order) : order_(std::move(order)) {}
  std::size_t Rows() const override { return order_.size(); }
  std::optional<std::string_view> At(std::size_t row, std::size_t column) const override {
    return LineupTable.Get(static_cast<int>(column), order_[row]);
  }
  // An empty cell prints as blanks: the lineup has no missing cells. Sorted
  // rows lie anywhere in the table: the cells of a row a little ahead, and
  // their texts when their cells are here, are asked for early.
  void ShownRow(std::size_t row, std::size_t columns, std::string_view* shown) const override {
    if (row + 2 * kAhead < order_.size()) LineupTable.PrefetchCells(order_[row + 2 * kAhead]);
    if (row + kAhead < order_.size()) LineupTable.PrefetchTexts(order_[row + kAhead]);
    for (std::size_t column = 0; column < columns; ++column) {
      shown[column] = LineupTable.Get(static_cast<int>(column), order_[row]);
    }
  }

 private:
  static constexpr std::size_t kAhead = 8;
  std::vector<int> order_;
};

}  // namespace

BuiltView BuildLineupTable(const ViewContext& context) {
  LineupTable.Clear();
  StationList.Clear();
  if (context.provider_index != -1) {
    // Every entry ends with a ";" but the last: the longest of the three
    // texts gives the stations when the overrides name lineup stations, as
    // they mostly do, and the texts bound the cells' bytes they hold.
    std::size_t entries = 0;
    std::size_t bytes = 0;
    for (const auto* list : {&Lineups, &LineupOverrides, &PhysicalOverrides}) {
      const std::string_view text = TableEntry(*list, context.provider_index);
      entries = std::max(entries, static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1);
      bytes += text.size();
    }
    StationList.Reserve(entries);
    LineupTable.Reserve(entries, bytes);
    ParseLineupString(TableEntry(Lineups, context.provider_index), 1);
    ParseLineupString(TableEntry(LineupOverrides, context.provider_index), 2);
    ParseLineupString(TableEntry(PhysicalOverrides, context.provider_index), 3);
    MarkUnavailable(context.provider_id, context.data_source_count);
  }
  const int rows = StationList.Count();
  LineupTable.EnsureRows(rows);
  const auto stations = IndexByField(Zap2ItList, Zap2ItCount, &Zap2ItData::StnNum);
  stations.FindEach(
      static_cast<std::size_t>(rows), [](std::size_t r) { return std::string_view(StationList.Entry(static_cast<int>(r))); },
      [](std::size_t) {},
      [](std::size_t r, int found) {
        const int row = static_cast<int>(r);
        LineupTable.Set(0, row, StationList.Entry(row));
        if (found != 0) {
          const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(found)];
          LineupTable.Set(5, row, s.StaName);
          LineupTable.Set(6, row, s.Channel);
        }
      });
  BuiltView built;
  built.table = Table("lineup", {"StnNum", "Lineup", "Override", "PhyOverride", "Avail", "StaName", "Channel"});
  std::vector<int> order;
  try {
    order = PlacementOrder(rows);
  } catch (const ConvertError&) {
    built.error = std::current_exception();
    return built;
  }
  built.table.SetSource(std::make_shared<LineupRows>(std::move(order)));
  return built;
}

void PrintLineupTable(const Table& table, TextPane& pane) {
  pane.ClearPane();
  pane.AddLine("  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel");
  pane.AddLine("--------- ------- -------- ------------ ----- -------- -------");
  static const RowFormat row("%9s%8s%9s%13s   %2s  %-8s%8s");
  std::vector<std::string_view> cells(LineupTableT::kColumns);
  std::string line;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    table.ShownRow(r, cells.data());
    line.clear();
    row.Append(line, cells.data(), cells.size());
    pane.AddLineBytes(line);
  }
}

void ShowLineupClick(TextPane& pane, int provider_index, std::string_view provider_id, int data_source_count) {
  ViewContext context;
  context.provider_index = provider_index;
  context.provider_id = provider_id;
  context.data_source_count = data_source_count;
  ShowView(ViewId::Lineup, pane, context);
}

void ShowLineupClick(TextPane& pane, int provider_index) {
  ShowView(ViewId::Lineup, pane, ProviderContext(provider_index));
}

}  // namespace chanxref
