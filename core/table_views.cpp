/*
 * Connects the named table views to their printing functions and builds each view's Table from the
 * global state afterwards. ShowTable runs a view's Show...Click through a WatchedPane, which
 * forwards every call to the caller's pane and notes whether a notice (a refusal) went through. It
 * then calls the matching row builder; the report views build and return their own table. The row
 * builders repeat the views' joins, using first-record indexes by key in which 0 stands for no
 * match.
 */
#include "core/table_views.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/lineup.h"
#include "core/reports.h"
#include "core/state.h"
#include "core/views.h"

namespace chanxref {
namespace {

// This is the only name table: its order is the order AllTableViews returns, and both lookups
// search it linearly.
constexpr std::array<std::pair<TableView, std::string_view>, 7> kNames = {{
    {TableView::Zap2It, "zap2it"},
    {TableView::SiliconDust, "silicondust"},
    {TableView::Remap, "remap"},
    {TableView::Lineup, "lineup"},
    {TableView::Matches, "matches"},
    {TableView::ScanDiff, "scandiff"},
    {TableView::Audit, "audit"},
}};

// Passes everything on and remembers whether the view refused.
class WatchedPane : public TextPane {
 public:
  explicit WatchedPane(TextPane& pane) : pane_(pane) {}
  void ClearPane() override { pane_.ClearPane(); }
  void AddLine(std::string line) override { pane_.AddLine(std::move(line)); }
  // Only a notice sets refused; lines alone leave it false.
  void ShowNotice(const std::string& sentence) override {
    refused = true;
    pane_.ShowNotice(sentence);
  }
  bool refused = false;

 private:
  TextPane& pane_;
};

// Key -> number of the first record with that key, as the views join.
template <typename Record>
std::unordered_map<std::string_view, int> FirstIndex(const std::vector<Record>& list, int count,
                                                     std::string Record::*key) {
  std::unordered_map<std::string_view, int> index;
  index.reserve(static_cast<std::size_t>(count));
  // try_emplace keeps the first record with a key: if records 2 and 5 are both named "KABC", the
  // index gives 2. Slot 0 is left out, and the keys view the records' own strings, so the index
  // holds only while the list is unchanged.
  for (int i = 1; i <= count; ++i) index.try_emplace(list[static_cast<std::size_t>(i)].*key, i);
  return index;
}

std::size_t Lookup(const std::unordered_map<std::string_view, int>& index, std::string_view key) {
  const auto found = index.find(key);
  // A miss gives 0, which points at slot 0, the placeholder record, so a failed join prints that
  // record's fields.
  return found == index.end() ? 0 : static_cast<std::size_t>(found->second);
}

Table Zap2ItRows() {
  Table table{"zap2it", {"StaName", "Channel", "StnNum"}, {}, {}};
  for (int i = 1; i <= Zap2ItCount; ++i) {
    const Zap2ItData& r = Zap2ItList[static_cast<std::size_t>(i)];
    table.rows.push_back({r.StaName, r.Channel, r.StnNum});
  }
  return table;
}

Table SiliconDustRows() {
  Table table{"silicondust",
              {"Modulation", "PhyProg", "Frequency", "GuideNumber", "GuideName", "Resolution", "Aspect",
               "Channel", "StnNum"},
              {},
              {}};
  std::unordered_map<std::string_view, int> stations;
  if (Zap2ItLoaded) stations = FirstIndex(Zap2ItList, Zap2ItCount, &Zap2ItData::StaName);
  const Zap2ItData none;
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    // Without a Zap2It listing, every row takes its last two cells from a default record rather
    // than from slot 0.
    const Zap2ItData& s = Zap2ItLoaded ? Zap2ItList[Lookup(stations, p.GuideName)] : none;
    table.rows.push_back(
        {p.Modulation, p.PhyProg, p.Frequency, p.GuideNumber, p.GuideName, p.Resolution, p.Aspect, s.Channel, s.StnNum});
  }
  return table;
}

Table RemapRows() {
  Table table{"remap",
              {"Channel", "RemapNumber", "RemapName", "RemapStnNum", "SageFrequency", "HDHRFrequency"},
              {},
              {}};
  const auto stations = FirstIndex(Zap2ItList, Zap2ItCount, &Zap2ItData::StaName);
  const auto programs = FirstIndex(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const std::size_t program = Lookup(programs, c.PhyProg);
    const SiliconDustData& p = SiliconDustList[program];
    // When the program is unmatched, the station is slot 0 too, not a lookup of the placeholder's
    // GuideName.
    const Zap2ItData& s = Zap2ItList[program == 0 ? 0 : Lookup(stations, p.GuideName)];
    table.rows.push_back({c.Channel, s.Channel, p.GuideName, s.StnNum, c.Frequency, p.Frequency});
  }
  return table;
}

Table LineupRows() {
  Table table{"lineup", {"StnNum", "Lineup", "Override", "PhyOverride", "Avail", "StaName", "Channel"}, {}, {}};
  // Rows follow PlacementOrder over the station count, the order in which the view printed them.
  for (const int r : PlacementOrder(StationList.Count())) {
    std::vector<std::string> row;
    for (int column = 0; column < LineupTableT::kColumns; ++column) row.emplace_back(LineupTable.Get(column, r));
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

std::string_view TableViewName(TableView view) {
  for (const auto& [known, name] : kNames) {
    if (known == view) return name;
  }
  // Empty text for a value missing from kNames.
  return {};
}

bool ParseTableViewName(std::string_view name, TableView& view) {
  // Exact, case-sensitive match; `view` is untouched on failure.
  for (const auto& [known, known_name] : kNames) {
    if (known_name != name) continue;
    view = known;
    return true;
  }
  return false;
}

const std::vector<TableView>& AllTableViews() {
  // Built once, on first use, from kNames.
  static const std::vector<TableView> views = [] {
    std::vector<TableView> all;
    for (const auto& entry : kNames) all.push_back(entry.first);
    return all;
  }();
  return views;
}

std::optional<Table> ShowTable(TableView view, TextPane& pane, int provider_index) {
  // Only the four printed views go through the watch; the reports get the caller's pane and return
  // their own result.
  WatchedPane watched(pane);
  Table (*rows)() = nullptr;
  switch (view) {
    case TableView::Zap2It:
      ShowZap2ItClick(watched);
      rows = Zap2ItRows;
      break;
    case TableView::SiliconDust:
      ShowHDHRClick(watched);
      rows = SiliconDustRows;
      break;
    case TableView::Remap:
      ShowRemapClick(watched);
      rows = RemapRows;
      break;
    case TableView::Lineup:
      ShowLineupClick(watched, provider_index);
      rows = LineupRows;
      break;
    case TableView::Matches:
      return MatchReport(pane);
    case TableView::ScanDiff:
      return ScanDiffReport(pane);
    case TableView::Audit:
      return AuditReport(pane, provider_index);
  }
  // A refused view returns nothing even though its notice and any lines already reached the pane;
  // the rows are built only after printing, from the state the view left.
  if (watched.refused || rows == nullptr) return std::nullopt;
  return rows();
}

}  // namespace chanxref
