// The match report, the scan comparison and the lineup audit. They read the
// loaded state and never write it: the tables they need are their own,
// hashed once per run.

#include "core/reports.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/name_list.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

// ---- Layout of the text tables ---------------------------------------------

struct Column {
  const char* key;    // column name in the machine formats
  const char* title;  // header word in the text table
  std::size_t width;  // 0: the last, unpadded column, left out when empty
  bool left;
};

std::string FormatLine(const std::vector<Column>& columns, const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    if (column.width == 0) {
      if (cells[i].empty()) continue;
      if (i > 0) out += ' ';
      out += cells[i];
      continue;
    }
    if (i > 0) out += ' ';
    if (column.left) {
      AppendPadRight(out, cells[i], column.width);
    } else {
      AppendPadLeft(out, cells[i], column.width);
    }
  }
  // Empty cells at the end of a row would only leave padding behind.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

Table NewTable(const char* view, const std::vector<Column>& columns) {
  Table table;
  table.view = view;
  for (const Column& column : columns) table.columns.emplace_back(column.key);
  return table;
}

// Header, dash line, rows, an empty line and the summary line.
void Print(TextPane& pane, const std::vector<Column>& columns, const Table& table) {
  std::vector<std::string> titles;
  std::vector<std::string> dashes;
  for (const Column& column : columns) {
    titles.emplace_back(column.title);
    dashes.emplace_back(column.width == 0 ? std::string(titles.back().size(), '-')
                                          : std::string(column.width, '-'));
  }
  pane.ClearPane();
  pane.AddLine(FormatLine(columns, titles));
  pane.AddLine(FormatLine(columns, dashes));
  for (const auto& row : table.rows) pane.AddLine(FormatLine(columns, row));
  pane.AddLine("");
  std::string summary;
  for (const auto& [name, count] : table.summary) {
    if (!summary.empty()) summary += ", ";
    summary += name;
    summary += ": ";
    summary += std::to_string(count);
  }
  pane.AddLine(summary);
}

std::int64_t Count(std::size_t n) { return static_cast<std::int64_t>(n); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- Indexes ---------------------------------------------------------------

struct ViewPairHash {
  std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const {
    const std::size_t a = std::hash<std::string_view>()(p.first);
    return a ^ (std::hash<std::string_view>()(p.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};

// Zap2It stations by a key made from the record: for each key the first
// record, the first record whose channel has a given virtual number, and how
// many distinct station numbers share the key.
class StationIndex {
 public:
  struct Candidates {
    int first = 0;
    int distinct = 0;
  };

  // `channel` is VirtualNumberKey of the record's Channel.
  void Add(std::string key, int record, const std::string& channel) {
    const auto [group, added] = groups_.try_emplace(std::move(key));
    if (added) group->second.first = record;
    const std::string_view number = Zap2ItList[static_cast<std::size_t>(record)].StnNum;
    if (seen_.emplace(group->first, number).second) ++group->second.distinct;
    if (!channel.empty()) on_channel_.try_emplace(Joined(group->first, channel), record);
  }

  const Candidates* Find(const std::string& key) const {
    const auto found = groups_.find(key);
    return found == groups_.end() ? nullptr : &found->second;
  }

  // Among the stations of `key`, the first on the virtual number `channel`,
  // else the first of all.
  int Best(const std::string& key, const Candidates& candidates, const std::string& channel) const {
    if (channel.empty()) return candidates.first;
    const auto found = on_channel_.find(Joined(key, channel));
    return found == on_channel_.end() ? candidates.first : found->second;
  }

 private:
  static std::string Joined(std::string_view key, std::string_view channel) {
    std::string joined = std::to_string(key.size());
    joined += ':';
    joined += key;
    joined += channel;
    return joined;
  }
  std::unordered_map<std::string, Candidates> groups_;
  std::unordered_set<std::pair<std::string_view, std::string_view>, ViewPairHash> seen_;
  std::unordered_map<std::string, int> on_channel_;
};

// A call sign as one hashable text: the subchannel has digits only, so the
// last NUL tells the two parts apart.
std::string CallSignKey(std::string_view name) {
  CallSign sign = NormalizeCallSign(name);
  if (sign.base.empty()) return {};
  sign.base += '\0';
  sign.base += sign.subchannel;
  return std::move(sign.base);
}

// Records of a list by key: the first record with each key and how many
// records have it.
struct KeyGroup {
  int first = 0;
  int count = 0;
};

template <typename Record>
std::unordered_map<std::string_view, KeyGroup> GroupBy(const std::vector<Record>& list, int count,
                                                       std::string Record::*key) {
  std::unordered_map<std::string_view, KeyGroup> groups;
  groups.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    KeyGroup& group = groups[list[static_cast<std::size_t>(i)].*key];
    if (group.count++ == 0) group.first = i;
  }
  return groups;
}

// ---- Match report ------------------------------------------------------------

const std::vector<Column>& MatchColumns() {
  static const std::vector<Column> columns = {
      {"Channel", "Channel", 10, true},   {"PhyProg", "Phy-Prog", 8, true},
      {"GuideName", "Name", 9, true},     {"GuideNumber", "Number", 6, false},
      {"StaName", "Sta Name", 8, true},   {"StaChannel", "Channel", 7, false},
      {"StnNum", "StnNum", 6, false},     {"Rule", "Rule", 8, true},
      {"Others", "Others", 6, false},     {"Ambiguous", "", 0, true},
  };
  return columns;
}

// The major and minor number of a Sage channel "phy-major-minor".
std::string_view MajorMinor(std::string_view channel) {
  const std::int64_t p = Pos("-", channel);
  return p == 0 ? std::string_view() : CopyView(channel, p + 1, static_cast<std::int64_t>(channel.size()));
}

Table BuildMatchTable() {
  Table table = NewTable("matches", MatchColumns());
  StationIndex names, call_signs, numbers;
  for (int i = 1; i <= Zap2ItCount; ++i) {
    const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(i)];
    const std::string channel = VirtualNumberKey(s.Channel);
    names.Add(s.StaName, i, channel);
    if (std::string key = CallSignKey(s.StaName); !key.empty()) call_signs.Add(std::move(key), i, channel);
    if (!channel.empty()) numbers.Add(channel, i, channel);
  }
  const auto programs = GroupBy(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);

  std::int64_t by_name = 0, by_dt = 0, by_call_sign = 0, by_number = 0, unmatched = 0, ambiguous = 0;
  table.rows.reserve(static_cast<std::size_t>(SageScanCount));
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const auto program_group = programs.find(c.PhyProg);
    const int program = program_group == programs.end() ? 0 : program_group->second.first;
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(program)];
    std::string channel = program != 0 ? VirtualNumberKey(p.GuideNumber) : std::string();
    if (channel.empty()) channel = VirtualNumberKey(MajorMinor(c.Channel));

    int station = 0;
    int others = 0;
    const char* rule = "none";
    std::int64_t* tally = &unmatched;
    const auto decide = [&](const StationIndex& index, const std::string& key, const char* name, std::int64_t* count) {
      if (station != 0) return;
      const StationIndex::Candidates* candidates = index.Find(key);
      if (candidates == nullptr) return;
      station = index.Best(key, *candidates, channel);
      others = candidates->distinct - 1;
      rule = name;
      tally = count;
    };
    if (program != 0) {
      decide(names, p.GuideName, "name", &by_name);
      const auto size = static_cast<std::int64_t>(p.GuideName.size());
      if (p.Aspect == "16:9" && CopyView(p.GuideName, size - 1, 2) != "DT") {
        decide(names, p.GuideName + "DT", "name+DT", &by_dt);
      }
      if (const std::string key = CallSignKey(p.GuideName); !key.empty()) {
        decide(call_signs, key, "callsign", &by_call_sign);
      }
    }
    if (!channel.empty()) decide(numbers, channel, "number", &by_number);
    ++*tally;
    if (others > 0) ++ambiguous;
    const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(station)];
    table.rows.push_back({c.Channel, c.PhyProg, p.GuideName, p.GuideNumber, s.StaName, s.Channel, s.StnNum,
                          rule, std::to_string(others), others > 0 ? "ambiguous" : ""});
  }
  table.summary = {{"channels", SageScanCount}, {"name", by_name},         {"name+DT", by_dt},
                   {"callsign", by_call_sign},   {"number", by_number},    {"unmatched", unmatched},
                   {"ambiguous", ambiguous}};
  return table;
}

// ---- Scan comparison -----------------------------------------------------------

const std::vector<Column>& ScanDiffColumns() {
  static const std::vector<Column> columns = {
      {"Finding", "Finding", 17, true},         {"PhyProg", "Phy-Prog", 8, true},
      {"Channel", "Channel", 10, true},         {"GuideName", "Name", 9, true},
      {"SageFrequency", "Sage Frq", 10, false}, {"HDHRFrequency", "HD-HR Frq", 10, false},
      {"Detail", "Detail", 0, true},
  };
  return columns;
}

constexpr std::int64_t kCarrierOffsetHz = 1'750'000;

enum class Hz { Number, Empty, NotNumber };

// A whole number of Hz. Sage writes no frequency for over-the-air channels
// (the piece is cut at a "mod" field they do not have), so an empty value is
// told apart from one that is not a number.
Hz ParseHz(std::string_view text, std::int64_t& hz) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return Hz::Empty;
  std::int64_t value = 0;
  int significant = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return Hz::NotNumber;
    if (value == 0 && c == '0') continue;
    if (++significant > 18) return Hz::NotNumber;
    value = value * 10 + (c - '0');
  }
  hz = value;
  return Hz::Number;
}

// Which side has a value of the given kind: "Sage", "HD-HR" or "both".
std::string Sides(Hz sage, Hz hdhr, Hz kind) {
  if (sage == kind && hdhr == kind) return "both";
  return sage == kind ? "Sage" : "HD-HR";
}

std::string Signed(std::int64_t value) { return (value > 0 ? "+" : "") + std::to_string(value); }

Table BuildScanDiffTable() {
  Table table = NewTable("scandiff", ScanDiffColumns());
  const auto sage = GroupBy(SageScanList, SageScanCount, &SageScanData::PhyProg);
  const auto hdhr = GroupBy(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);
  std::int64_t in_both = 0, only_sage = 0, only_hdhr = 0, repeated_sage = 0, repeated_hdhr = 0;
  std::int64_t differs = 0, offset = 0, not_number = 0, no_frequency = 0;

  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const KeyGroup& own = sage.at(c.PhyProg);
    if (own.first == i && own.count > 1) {
      ++repeated_sage;
      table.rows.push_back({"repeated in Sage", c.PhyProg, c.Channel, "", c.Frequency, "",
                            std::to_string(own.count) + " channels"});
    }
    const auto other = hdhr.find(c.PhyProg);
    if (other == hdhr.end()) {
      ++only_sage;
      table.rows.push_back({"only in Sage", c.PhyProg, c.Channel, "", c.Frequency, "", ""});
      continue;
    }
    ++in_both;
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(other->second.first)];
    std::int64_t sage_hz = 0, hdhr_hz = 0;
    const Hz sage_kind = ParseHz(c.Frequency, sage_hz);
    const Hz hdhr_kind = ParseHz(p.Frequency, hdhr_hz);
    std::string finding, detail;
    if (sage_kind == Hz::NotNumber || hdhr_kind == Hz::NotNumber) {
      ++not_number;
      finding = "not a number";
      detail = Sides(sage_kind, hdhr_kind, Hz::NotNumber);
    } else if (sage_kind == Hz::Empty || hdhr_kind == Hz::Empty) {
      ++no_frequency;
      finding = "no frequency";
      detail = Sides(sage_kind, hdhr_kind, Hz::Empty);
    } else if (hdhr_hz != sage_hz) {
      const std::int64_t difference = hdhr_hz - sage_hz;
      const bool carrier = difference == kCarrierOffsetHz || difference == -kCarrierOffsetHz;
      ++(carrier ? offset : differs);
      finding = carrier ? "carrier offset" : "frequency differs";
      detail = Signed(difference) + " Hz";
    } else {
      continue;
    }
    table.rows.push_back({std::move(finding), c.PhyProg, c.Channel, p.GuideName, c.Frequency, p.Frequency,
                          std::move(detail)});
  }
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    const KeyGroup& own = hdhr.at(p.PhyProg);
    if (own.first == i && own.count > 1) {
      ++repeated_hdhr;
      table.rows.push_back({"repeated in HD-HR", p.PhyProg, "", p.GuideName, "", p.Frequency,
                            std::to_string(own.count) + " programs"});
    }
    if (!sage.contains(p.PhyProg)) {
      ++only_hdhr;
      table.rows.push_back({"only in HD-HR", p.PhyProg, "", p.GuideName, "", p.Frequency, ""});
    }
  }
  table.summary = {{"Sage channels", SageScanCount},    {"HD-HR programs", SiliconDustCount},
                   {"in both", in_both},                {"only in Sage", only_sage},
                   {"only in HD-HR", only_hdhr},        {"repeated in Sage", repeated_sage},
                   {"repeated in HD-HR", repeated_hdhr}, {"frequency differs", differs},
                   {"carrier offset", offset},          {"not a number", not_number},
                   {"no frequency", no_frequency}};
  return table;
}

// ---- Lineup audit ----------------------------------------------------------------

const std::vector<Column>& AuditColumns() {
  static const std::vector<Column> columns = {
      {"Finding", "Finding", 18, true},          {"StnNum", "StnNum", 9, false},
      {"StaName", "Sta Name", 8, true},          {"Lineup", "Lineup", 8, false},
      {"Override", "Override", 9, false},        {"PhyOverride", "Phy-Override", 12, false},
      {"Detail", "Detail", 0, true},
  };
  return columns;
}

constexpr int kLineup = 0, kOverride = 1, kPhysical = 2;

struct AuditStation {
  std::string values[3];
  bool named[3] = {false, false, false};
  bool unavailable = false;
  bool Maps() const {
    for (int t = 0; t < 3; ++t) {
      if (named[t] && !values[t].empty()) return true;
    }
    return false;
  }
};

// "station,value;" entries, read as the lineup view reads them: the value
// runs from the first "," to the first ";", and without a ";" the entry is
// the last one.
void ReadEntries(std::string_view text, int which, NameList& stations, std::vector<AuditStation>& rows) {
  std::string_view rest = text;
  for (;;) {
    const std::int64_t p = Pos(",", rest);
    if (p == 0) return;
    const std::int64_t q = Pos(";", rest);
    const int r = stations.FindOrAppend(CopyView(rest, 1, p - 1));
    if (static_cast<std::size_t>(r) >= rows.size()) rows.resize(static_cast<std::size_t>(r) + 1);
    rows[static_cast<std::size_t>(r)].values[which] = std::string(CopyView(rest, p + 1, q - p - 1));
    rows[static_cast<std::size_t>(r)].named[which] = true;
    if (q == 0) return;
    rest = CopyView(rest, q + 1, static_cast<std::int64_t>(rest.size()));
  }
}

// Marks the stations of the first matching data source's unavailable list
// and returns that data source's position, or -1.
int MarkUnavailable(std::string_view provider_id, int data_source_count, const NameList& stations,
                    std::vector<AuditStation>& rows) {
  for (int d = 0; d < data_source_count; ++d) {
    if (TableEntry(DsProviderIds, d) != provider_id) continue;
    std::string_view rest = TableEntry(UnavailableStations, d);
    for (std::int64_t p = Pos(",", rest); p != 0; p = Pos(",", rest)) {
      const int r = stations.Find(CopyView(rest, 1, p - 1));
      if (r != -1) rows[static_cast<std::size_t>(r)].unavailable = true;
      rest.remove_prefix(static_cast<std::size_t>(p));
    }
    return d;
  }
  return -1;
}

// The "&" parts of a value, empty parts left out.
std::vector<std::string_view> Numbers(std::string_view value) {
  std::vector<std::string_view> parts;
  while (!value.empty()) {
    const std::size_t amp = value.find('&');
    const std::string_view part = value.substr(0, amp);
    if (!part.empty()) parts.push_back(part);
    if (amp == std::string_view::npos) break;
    value.remove_prefix(amp + 1);
  }
  return parts;
}

Table BuildAuditTable(int provider_index, std::string_view provider_id, int data_source_count) {
  Table table = NewTable("audit", AuditColumns());
  NameList stations;
  std::vector<AuditStation> rows;
  int data_source = -1;
  if (provider_index != -1) {
    ReadEntries(TableEntry(Lineups, provider_index), kLineup, stations, rows);
    ReadEntries(TableEntry(LineupOverrides, provider_index), kOverride, stations, rows);
    ReadEntries(TableEntry(PhysicalOverrides, provider_index), kPhysical, stations, rows);
    data_source = MarkUnavailable(provider_id, data_source_count, stations, rows);
  }
  std::unordered_map<std::string_view, int> listing;
  listing.reserve(static_cast<std::size_t>(Zap2ItCount));
  for (int i = 1; i <= Zap2ItCount && static_cast<std::size_t>(i) < Zap2ItList.size(); ++i) {
    listing.try_emplace(Zap2ItList[static_cast<std::size_t>(i)].StnNum, i);
  }
  const auto add = [&](const char* finding, std::size_t r, std::string detail) {
    const std::string& number = stations.Entry(static_cast<int>(r));
    const auto found = listing.find(number);
    const AuditStation& row = rows[r];
    table.rows.push_back({finding, number,
                          found == listing.end() ? std::string() : Zap2ItList[static_cast<std::size_t>(found->second)].StaName,
                          row.values[kLineup], row.values[kOverride], row.values[kPhysical], std::move(detail)});
  };

  std::int64_t not_listed = 0, unavailable = 0, useless = 0, several = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (listing.contains(stations.Entry(static_cast<int>(r)))) continue;
    ++not_listed;
    add("not in listing", r, "");
  }
  const std::string source_name =
      data_source >= 0 && data_source < DataSourceList.Count() ? DataSourceList.Entry(data_source) : "";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].unavailable || !rows[r].Maps()) continue;
    ++unavailable;
    add("unavailable mapped", r, "unavailable in " + source_name);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AuditStation& row = rows[r];
    if (!row.named[kLineup] || !row.named[kOverride] || row.values[kLineup] != row.values[kOverride]) continue;
    ++useless;
    add("useless override", r, "");
  }
  // Channel numbers in order of first use, each with its stations.
  std::unordered_map<std::string_view, std::size_t> number_slot;
  std::vector<std::pair<std::string_view, std::vector<std::size_t>>> users;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AuditStation& row = rows[r];
    const int which = row.named[kOverride] ? kOverride : row.named[kLineup] ? kLineup : -1;
    if (which == -1) continue;
    for (const std::string_view number : Numbers(row.values[which])) {
      const auto [slot, added] = number_slot.try_emplace(number, users.size());
      if (added) users.emplace_back(number, std::vector<std::size_t>());
      auto& holders = users[slot->second].second;
      if (holders.empty() || holders.back() != r) holders.push_back(r);
    }
  }
  std::int64_t shared = 0;
  for (const auto& [number, holders] : users) {
    if (holders.size() < 2) continue;
    ++shared;
    for (const std::size_t r : holders) {
      add("shared number", r, std::string(number) + " (" + std::to_string(holders.size()) + " stations)");
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (const int which : {kLineup, kOverride}) {
      if (!rows[r].named[which] || rows[r].values[which].find('&') == std::string::npos) continue;
      ++several;
      add("several numbers", r, which == kLineup ? "lineup" : "override");
    }
  }
  table.summary = {{"stations", Count(rows.size())}, {"not in listing", not_listed},
                   {"unavailable mapped", unavailable}, {"useless override", useless},
                   {"shared numbers", shared},          {"several numbers", several}};
  return table;
}

}  // namespace

// ---- Keys ----------------------------------------------------------------------

CallSign NormalizeCallSign(std::string_view name) {
  std::string sign;
  sign.reserve(name.size());
  for (const char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '.') continue;
    sign += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::size_t digits = sign.size();
  while (digits > 0 && IsDigit(sign[digits - 1])) --digits;
  // At least three characters must stay: four-letter call signs such as WUTV
  // or KUSD end in a suffix's letters themselves.
  if (digits >= 5) {
    const std::string_view suffix = std::string_view(sign).substr(digits - 2, 2);
    for (const char* known : {"DT", "HD", "LD", "CD", "SD", "TV"}) {
      if (suffix != known) continue;
      return {sign.substr(0, digits - 2), sign.substr(digits)};
    }
  }
  return {std::move(sign), ""};
}

std::string VirtualNumberKey(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string key;
  std::size_t i = 0;
  for (;;) {
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == start) return {};
    std::string_view group = text.substr(start, i - start);
    while (group.size() > 1 && group.front() == '0') group.remove_prefix(1);
    key += group;
    if (i == text.size()) return key;
    if (text[i] != '.' && text[i] != '-' && text[i] != ' ') return {};
    key += '.';
    ++i;
  }
}

// ---- Reports ---------------------------------------------------------------------

std::optional<Table> MatchReport(TextPane& pane) {
  if (!Zap2ItLoaded || !SiliconDustLoaded || !SageScanLoaded) {
    pane.ShowNotice("You must first identify the first three files.");
    return std::nullopt;
  }
  Table table = BuildMatchTable();
  Print(pane, MatchColumns(), table);
  return table;
}

void ShowMatchesClick(TextPane& pane) { MatchReport(pane); }

std::optional<Table> ScanDiffReport(TextPane& pane) {
  if (!SiliconDustLoaded || !SageScanLoaded) {
    pane.ShowNotice("You must first identify the SiliconDust text file and the Sage scan file.");
    return std::nullopt;
  }
  Table table = BuildScanDiffTable();
  Print(pane, ScanDiffColumns(), table);
  return table;
}

void ShowScanDiffClick(TextPane& pane) { ScanDiffReport(pane); }

std::optional<Table> AuditReport(TextPane& pane, int provider_index, std::string_view provider_id,
                                 int data_source_count) {
  Table table = BuildAuditTable(provider_index, provider_id, data_source_count);
  Print(pane, AuditColumns(), table);
  return table;
}

std::optional<Table> AuditReport(TextPane& pane, int provider_index) {
  const std::string provider_id =
      provider_index >= 0 && provider_index < ProviderList.Count() ? ProviderList.Entry(provider_index) : "";
  return AuditReport(pane, provider_index, provider_id, DataSourceList.Count());
}

void ShowAuditClick(TextPane& pane, int provider_index) { AuditReport(pane, provider_index); }

}  // namespace chanxref
