/*
 * Builds the text of three join views directly, one string per view. Each view joins the published
 * record lists through hash maps from a key to the number of the first record holding it; record 0
 * stands for no match. Fields are padded into fixed-width columns. SiliconDustBaseline joins
 * programs to stations by name. RemapBaseline first renames programs in place, then joins scan
 * channels to programs by PhyProg and on to stations. LineupBaseline merges three provider-0
 * tables into rows keyed by case-folded station number, marks unavailable stations, fills in
 * station name and channel, and sorts.
 */
#include "bench/join_baselines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text/name_list.h"
#include "core/tables/sort_keys.h"
#include "core/state/state.h"

namespace bench {
namespace {

using namespace chanxref;

// Pads after the value; a value longer than width is kept whole, so the column widens instead of
// being cut.
void Left(std::string& out, std::string_view value, std::size_t width) {
  out.append(value);
  if (value.size() < width) out.append(width - value.size(), ' ');
}

void Right(std::string& out, std::string_view value, std::size_t width) {
  if (value.size() < width) out.append(width - value.size(), ' ');
  out.append(value);
}

// Key -> number of the first record (1..count) that has it.
template <typename Record>
std::unordered_map<std::string_view, int> FirstOf(const std::vector<Record>& list, int count,
                                                   std::string Record::*key) {
  std::unordered_map<std::string_view, int> index;
  index.reserve(static_cast<std::size_t>(count));
  // Records are numbered from 1, which leaves slot 0 for Find's no-match result. try_emplace keeps
  // the first record of a duplicate key. The keys view the records' own strings, so the map holds
  // only while those strings stay unchanged.
  for (int i = 1; i <= count; ++i) index.try_emplace(list[static_cast<std::size_t>(i)].*key, i);
  return index;
}

int Find(const std::unordered_map<std::string_view, int>& index, std::string_view key) {
  const auto found = index.find(key);
  // Returning 0 on a miss lets callers index record 0 directly instead of branching.
  return found == index.end() ? 0 : found->second;
}

}  // namespace

std::string SiliconDustBaseline() {
  std::string out;
  out += "  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum\n";
  out += "------ ---------- --------- ------ -------- ---------- ------ ------- ------\n";
  const auto stations = FirstOf(Zap2ItList.Read(), Zap2ItCount, &Zap2ItData::StaName);
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    // A program whose GuideName names no station prints record 0's Channel and StnNum.
    const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(Find(stations, p.GuideName))];
    Right(out, p.Modulation, 6);
    out += ' ';
    Left(out, p.PhyProg, 10);
    Right(out, p.Frequency, 10);
    Right(out, p.GuideNumber, 7);
    Right(out, p.GuideName, 9);
    Right(out, p.Resolution, 11);
    Right(out, p.Aspect, 7);
    Right(out, s.Channel, 8);
    Right(out, s.StnNum, 7);
    out += '\n';
  }
  return out;
}

std::string RemapBaseline() {
  // Built before the renaming pass; that pass edits only SiliconDustList, so these keys stay
  // valid.
  const auto stations = FirstOf(Zap2ItList.Read(), Zap2ItCount, &Zap2ItData::StaName);
  std::string candidate;
  SiliconDustList.Edit([&](std::span<SiliconDustData> programs) {
    for (int i = 1; i <= SiliconDustCount; ++i) {
      SiliconDustData& p = programs[static_cast<std::size_t>(i)];
      if (p.Aspect != "16:9") continue;
      const std::string_view name = p.GuideName;
      // A name already ending in DT is skipped, so a second run renames nothing more. For example,
      // WABC becomes WABCDT when a station WABCDT exists, and WABCDT is then left alone.
      if (name.size() >= 2 && name.substr(name.size() - 2) == "DT") continue;
      candidate.assign(name).append("DT");
      if (Find(stations, candidate) != 0) p.GuideName = candidate;
    }
  });
  std::string out;
  out += "            Remap to:             Sage Scan   HD-HR\n";
  out += " Channel   Number   Name   StnNum Frequency Frequency\n";
  out += "---------- ------ -------- ------ --------- ---------\n";
  // Built after the renaming pass so that the GuideName lookups below see the new names.
  const auto programs = FirstOf(SiliconDustList.Read(), SiliconDustCount, &SiliconDustData::PhyProg);
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const int program = Find(programs, c.PhyProg);
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(program)];
    // With no program, the station lookup is skipped and record 0 is used; record 0's GuideName is
    // never searched.
    const int station = program == 0 ? 0 : Find(stations, p.GuideName);
    const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(station)];
    Left(out, c.Channel, 10);
    Right(out, s.Channel, 7);
    Right(out, p.GuideName, 9);
    Right(out, s.StnNum, 7);
    Right(out, c.Frequency, 10);
    Right(out, p.Frequency, 10);
    out += '\n';
  }
  return out;
}

std::string LineupBaseline(int sort_column) {
  using Row = std::array<std::string_view, 7>;
  std::vector<Row> rows;
  std::unordered_map<std::string, int> row_of;  // folded station number -> row
  std::string folded;
  // Returns the one shared buffer, overwritten on each call; try_emplace and find use it at once,
  // before the next fold.
  auto fold = [&folded](std::string_view text) -> const std::string& {
    folded.assign(text);
    for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return folded;
  };
  // "station,value;" entries; a later value of a station replaces the first.
  auto parse = [&](std::string_view text, int column) {
    std::string_view rest = text;
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
      const std::size_t semicolon = rest.find(';');
      const std::string_view station = rest.substr(0, comma);
      // An entry with no semicolon after its comma gets an empty value and ends the scan. Example:
      // "10000,5&1005;10001,7;" gives row 10000 the value "5&1005" in column 1 and row 10001 the
      // value "7".
      const std::string_view value = semicolon != std::string_view::npos && semicolon > comma
                                         ? rest.substr(comma + 1, semicolon - comma - 1)
                                         : std::string_view();
      const auto [at, added] = row_of.try_emplace(fold(station), static_cast<int>(rows.size()));
      // A new row keeps the station's first spelling; its other columns stay empty until set.
      if (added) rows.push_back(Row{station});
      rows[static_cast<std::size_t>(at->second)][static_cast<std::size_t>(column)] = value;
      if (semicolon == std::string_view::npos) return;
      rest.remove_prefix(semicolon + 1);
    }
  };
  const std::string& provider = ProviderList.Entry(0);
  parse(TableEntry(Lineups, 0), 1);
  parse(TableEntry(LineupOverrides, 0), 2);
  parse(TableEntry(PhysicalOverrides, 0), 3);
  for (int d = 0; d < DataSourceList.Count(); ++d) {
    if (TableEntry(DsProviderIds, d) != provider) continue;
    std::string_view list = TableEntry(UnavailableStations, d);
    // Only entries followed by a comma count; stations not already in a row are ignored.
    for (std::size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',')) {
      const auto found = row_of.find(fold(list.substr(0, comma)));
      if (found != row_of.end()) rows[static_cast<std::size_t>(found->second)][4] = "no";
      list.remove_prefix(comma + 1);
    }
    // Only the first data source with provider 0's id is used.
    break;
  }
  // Caps the count at the last real record so FirstOf never indexes past the list.
  const int listed = std::min(Zap2ItCount, static_cast<int>(Zap2ItList.size()) - 1);
  const auto stations = FirstOf(Zap2ItList.Read(), listed, &Zap2ItData::StnNum);
  for (Row& row : rows) {
    if (const int found = Find(stations, row[0])) {
      row[5] = Zap2ItList[static_cast<std::size_t>(found)].StaName;
      row[6] = Zap2ItList[static_cast<std::size_t>(found)].Channel;
    }
  }
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  // Columns 4 and 5 sort as plain text, columns 2 and 3 by DashKey, and the others by
  // AmpersandKey. Every sort is stable, so tied rows, and every row when sort_column is outside
  // 0..6, keep first-appearance order.
  if (sort_column == 4 || sort_column == 5) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return rows[static_cast<std::size_t>(a)][static_cast<std::size_t>(sort_column)] <
             rows[static_cast<std::size_t>(b)][static_cast<std::size_t>(sort_column)];
    });
  } else if (sort_column >= 0 && sort_column <= 6 && rows.size() > 1) {
    const auto key_of = (sort_column == 2 || sort_column == 3) ? DashKey : AmpersandKey;
    std::vector<std::int32_t> keys(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) keys[r] = key_of(rows[r][static_cast<std::size_t>(sort_column)]);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
  }
  std::string out;
  out += "  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel\n";
  out += "--------- ------- -------- ------------ ----- -------- -------\n";
  for (const int r : order) {
    const Row& row = rows[static_cast<std::size_t>(r)];
    Right(out, row[0], 9);
    Right(out, row[1], 8);
    Right(out, row[2], 9);
    Right(out, row[3], 13);
    out += "   ";
    Right(out, row[4], 2);
    out += "  ";
    Left(out, row[5], 8);
    Right(out, row[6], 8);
    out += '\n';
  }
  return out;
}

}  // namespace bench
