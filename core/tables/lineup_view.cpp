// The lineup view: one row per station that a provider's lineup, lineup
// overrides or physical overrides name, in the order first met, sorted on
// the chosen column. The sort gives the order of a selection sort that takes
// the lowest key and keeps ties in station order: every key is converted
// once, in the order that sort's first pass converts them (rows 1, 0, 2, 3,
// ...), so a bad key fails with the same text, and a stable sort follows.

#include "core/tables/lineup.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

#include "core/text/errors.h"
#include "core/text/first_index.h"
#include "core/tables/row_printer.h"
#include "core/tables/sort_keys.h"

namespace chanxref {

void ParseLineupString(std::string_view text, int column) {
  ForEachLineupEntry(text, kLineupViewGrammar, [column](const LineupEntry& entry) {
    LineupTable.Set(column, StationList.FindOrAppend(entry.station), entry.value);
  });
}

bool ProviderLineup::Station::Maps() const {
  for (int t = 0; t < kTexts; ++t) {
    if (named[t] && !values[t].empty()) return true;
  }
  return false;
}

ProviderLineup ReadProviderLineup(const ViewContext& context) {
  ProviderLineup lineup;
  if (context.provider_index == -1) return lineup;
  const auto read = [&lineup, &context](const std::vector<std::string>& texts, ProviderLineup::Text which) {
    const std::string_view text = TableEntry(texts, context.provider_index);
    ForEachLineupEntry(text, kLineupViewGrammar, [&lineup, which](const LineupEntry& entry) {
      const auto r = static_cast<std::size_t>(lineup.stations.FindOrAppend(entry.station));
      if (r >= lineup.rows.size()) lineup.rows.resize(r + 1);
      lineup.rows[r].values[which] = entry.value;
      lineup.rows[r].named[which] = true;
    });
  };
  read(Lineups, ProviderLineup::kLineup);
  read(LineupOverrides, ProviderLineup::kOverride);
  read(PhysicalOverrides, ProviderLineup::kPhysical);
  lineup.data_source = ForEachUnavailableStation(
      context, lineup.stations, [&lineup](int r) { lineup.rows[static_cast<std::size_t>(r)].unavailable = true; });
  return lineup;
}

const std::vector<std::string>& SortEntries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> names;
    for (const LineupColumn& column : kLineupColumns) names.emplace_back(column.sort_entry);
    return names;
  }();
  return entries;
}

void SortComboBoxChange(int selected_position) { SortColumn = selected_position; }

std::vector<int> PlacementOrder(int rows) {
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  const int column = SortColumn;
  if (rows < 2 || column < 0 || column >= LineupCol::kCount) return order;
  const LineupSortKey sort = kLineupColumns[column].sort;
  if (sort == LineupSortKey::Text) {
    // Each cell is read once; equal texts keep their rows' order.
    std::vector<std::string_view> texts(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) texts[static_cast<std::size_t>(r)] = LineupTable.Get(column, r);
    std::sort(order.begin(), order.end(), [&texts](int a, int b) {
      const int order_of = texts[static_cast<std::size_t>(a)].compare(texts[static_cast<std::size_t>(b)]);
      return order_of < 0 || (order_of == 0 && a < b);
    });
    return order;
  }
  const auto key_of = sort == LineupSortKey::Dash ? DashKey : AmpersandKey;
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

// The rows of the lineup's cells in the order they print. Sorted rows lie
// anywhere in the table: their cells and texts are asked for early.
class LineupRows : public RowSource {
 public:
  LineupRows(std::shared_ptr<const LineupCells> cells, std::vector<int> order)
      : cells_(std::move(cells)), order_(std::move(order)) {}
  std::size_t Rows() const override { return order_.size(); }
  // An empty cell prints as blanks; only the listing's name and channel
  // can be without a value, where the listing's file never gave them.
  void Read(std::size_t row, CellValue* cells) const override {
    const int r = order_[row];
    for (int column = 0; column < LineupCells::kColumns; ++column) {
      const std::string_view text = cells_->Get(column, r);
      cells[column] = cells_->HasValue(column, r) ? CellValue(text) : CellValue::NoValue(text);
    }
  }
  // A station with no guide name is unmatched; an unavailable one needs
  // the user's attention, as the audit says.
  std::optional<RowMark> Mark(std::size_t row) const override {
    const int r = order_[row];
    if (!cells_->HasValue(LineupCol::kStaName, r) || cells_->Get(LineupCol::kStaName, r).empty()) return RowMark::Unmatched;
    return cells_->Get(LineupCol::kAvail, r).empty() ? RowMark::Clean : RowMark::Conflict;
  }
  bool ReadsAnywhere() const override { return true; }
  void PrefetchRow(std::size_t row) const override { cells_->PrefetchCells(order_[row]); }
  void PrefetchTexts(std::size_t row) const override { cells_->PrefetchTexts(order_[row]); }

 private:
  std::shared_ptr<const LineupCells> cells_;
  std::vector<int> order_;
};

// Every entry ends with a ";" but the last: the longest of the three texts
// gives the stations when the overrides name lineup stations, as they
// mostly do, and the texts bound the cells' bytes they hold.
void ReserveForProvider(int provider) {
  std::size_t entries = 0;
  std::size_t bytes = 0;
  for (const auto* list : {&Lineups, &LineupOverrides, &PhysicalOverrides}) {
    const std::string_view text = TableEntry(*list, provider);
    entries = std::max(entries, static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1);
    bytes += text.size();
  }
  StationList.Reserve(entries);
  LineupTable.Reserve(entries, bytes);
}

void ReadProviderTexts(const ViewContext& context) {
  ReserveForProvider(context.provider_index);
  ParseLineupString(TableEntry(Lineups, context.provider_index), LineupCol::kLineup);
  ParseLineupString(TableEntry(LineupOverrides, context.provider_index), LineupCol::kOverride);
  ParseLineupString(TableEntry(PhysicalOverrides, context.provider_index), LineupCol::kPhyOverride);
  ForEachUnavailableStation(context, StationList, [](int r) { LineupTable.Set(LineupCol::kAvail, r, "no"); });
}

// The station number of each row, and the name and channel of the first
// Zap2It station with it, read whatever the loaded flag says.
void JoinListing(int rows) {
  LineupTable.EnsureRows(rows);
  const auto stations = IndexByField(Zap2ItList.Read(), Zap2ItCount, &Zap2ItData::StnNum);
  stations.FindEach(
      static_cast<std::size_t>(rows),
      [](std::size_t r) { return std::string_view(StationList.Entry(static_cast<int>(r))); },
      [](std::size_t r, int found) {
        const int row = static_cast<int>(r);
        LineupTable.Set(LineupCol::kStnNum, row, StationList.Entry(row));
        if (found != 0) {
          const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(found)];
          for (const auto& [column, field] : {std::pair{LineupCol::kStaName, Zap2ItData::kStaName},
                                             std::pair{LineupCol::kChannel, Zap2ItData::kChannel}}) {
            const CellValue cell = FieldCell(s, field);
            LineupTable.Set(column, row, cell.Shown(), cell.has_value());
          }
        }
      });
}

std::vector<std::string> LineupColumnNames() {
  std::vector<std::string> names;
  for (const LineupColumn& column : kLineupColumns) names.emplace_back(column.name);
  return names;
}

}  // namespace

BuiltView BuildLineupTable(const ViewContext& context) {
  LineupTable.Clear();
  StationList.Clear();
  if (context.provider_index != -1) ReadProviderTexts(context);
  const int rows = StationList.Count();
  JoinListing(rows);
  BuiltView built;
  built.table = Table(LineupColumnNames());
  try {
    built.table.SetRows(std::make_shared<LineupRows>(LineupTable.Pin(), PlacementOrder(rows)));
  } catch (const ConvertError&) {
    built.error = std::current_exception();
  }
  return built;
}

void PrintLineupTable(const Table& table, TextPane& pane) {
  static const RowFormat row("%9s%8s%9s%13s   %2s  %-8s%8s");
  PrintRows(table, pane,
            {"  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel",
             "--------- ------- -------- ------------ ----- -------- -------"},
            row);
}

}  // namespace chanxref
