#pragma once
// The lineup view, and a provider's lineup as values per station (what the
// lineup audit reads). The view fills LineupTable (core/tables/lineup_table.h) and
// StationList from a provider's three texts, then prints the rows sorted on
// the chosen column.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/sage/lineup_grammar.h"
#include "core/tables/built_view.h"
#include "core/tables/lineup_table.h"
#include "core/text/name_list.h"
#include "core/state/state.h"
#include "core/tables/table_model.h"
#include "core/text/text.h"
#include "core/tables/text_pane.h"

namespace chanxref {

// How the lineup view sorts on a column: by AmpersandKey or DashKey of the
// cells, or by the cells' bytes.
enum class LineupSortKey { Ampersand, Dash, Text };

// The lineup's columns: the machine formats' name, the sort drop-down's
// entry and the sort key of each, in column order.
struct LineupColumn {
  int column;
  std::string_view name;
  std::string_view sort_entry;
  LineupSortKey sort;
};
inline constexpr LineupColumn kLineupColumns[LineupCol::kCount] = {
    {LineupCol::kStnNum, "StnNum", "StnNum", LineupSortKey::Ampersand},
    {LineupCol::kLineup, "Lineup", "Lineup", LineupSortKey::Ampersand},
    {LineupCol::kOverride, "Override", "Override", LineupSortKey::Dash},
    {LineupCol::kPhyOverride, "PhyOverride", "Phy-Override", LineupSortKey::Dash},
    {LineupCol::kAvail, "Avail", "Avail", LineupSortKey::Text},
    {LineupCol::kStaName, "StaName", "Sta Name", LineupSortKey::Text},
    {LineupCol::kChannel, "Channel", "Channel ", LineupSortKey::Ampersand},
};
static_assert([] {
  for (int i = 0; i < LineupCol::kCount; ++i) {
    if (kLineupColumns[i].column != i) return false;
  }
  return true;
}(), "kLineupColumns lists the columns in their order");

// Calls use(station) for each station of an unavailable list: every station
// is ended by a ","; the text after the last "," is not a station.
template <typename Use>
void ForEachUnavailable(std::string_view list, Use use) {
  for (std::int64_t p = Pos(",", list); p != 0; p = Pos(",", list)) {
    use(CopyView(list, 1, p - 1));
    list.remove_prefix(static_cast<std::size_t>(p));
  }
}

// Calls mark(position) for each station of the context provider's
// unavailable list (that of the first of the context's data sources with
// its id) that `stations` holds, with its position there. Returns that data
// source, or -1 when none has the provider's id.
template <typename Mark>
int ForEachUnavailableStation(const ViewContext& context, const NameList& stations, Mark mark) {
  const int d = DataSourceOfProvider(context.provider_id, context.data_source_count);
  if (d == -1) return -1;
  ForEachUnavailable(TableEntry(UnavailableStations, d), [&stations, &mark](std::string_view station) {
    const int r = stations.Find(station);
    if (r != -1) mark(r);
  });
  return d;
}

// A provider's lineup read as the lineup view reads it (kLineupViewGrammar):
// the stations its three texts name, in the order first met, found ignoring
// case; a later entry replaces an earlier value. Values point into the
// provider's texts.
struct ProviderLineup {
  enum Text { kLineup, kOverride, kPhysical, kTexts };
  struct Station {
    std::string_view values[kTexts];
    bool named[kTexts] = {false, false, false};  // the text has an entry for it
    bool unavailable = false;
    // Some text gives it a value.
    bool Maps() const;
  };
  NameList stations;
  std::vector<Station> rows;  // by position in `stations`
  int data_source = -1;       // whose unavailable list was read, or -1
};
// Empty when the context has no provider.
ProviderLineup ReadProviderLineup(const ViewContext& context);

// Reads the "station,value;" entries of `text` as the lineup view reads them
// (kLineupViewGrammar) into `column` (LineupCol::kLineup, kOverride or
// kPhyOverride), and appends stations met for the first time to StationList.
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
// table and StationList keep what the run built.
BuiltView BuildLineupTable(const ViewContext& context);
void PrintLineupTable(const Table& table, TextPane& pane);

}  // namespace chanxref
