// The match report, the scan comparison and the lineup audit. They read the
// loaded state and never write it: the tables they need are their own,
// hashed once per run.

#include "core/reports.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/lineup.h"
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
// Open addressing over record numbers, with no allocation per entry: a
// report builds several indexes over lists of 100,000 records, and a node
// per entry would cost more than the rest of the report.

std::uint64_t HashText(std::string_view text) { return std::hash<std::string_view>()(text); }

std::uint64_t HashPair(std::uint64_t a, std::uint64_t b) {
  return a ^ (b * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL + (a << 6) + (a >> 2));
}

// A set of keys, each held by the first record (from 1) inserted with it.
// `same(record)` tells whether a record has the key looked for.
class RecordSet {
 public:
  explicit RecordSet(std::size_t records) {
    std::size_t size = 16;
    while (size < records * 2) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
  }

  // The record holding the key, or 0.
  template <typename Same>
  int Find(std::uint64_t hash, Same same) const {
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.record == 0) return 0;
      if (slot.tag == Tag(hash) && same(slot.record)) return slot.record;
    }
  }

  // The record holding the key; `record` when it is the key's first. At
  // most as many records as the constructor was told are ever inserted.
  template <typename Same>
  int FindOrInsert(std::uint64_t hash, int record, Same same) {
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.record == 0) {
        slot = {Tag(hash), record};
        return record;
      }
      if (slot.tag == Tag(hash) && same(slot.record)) return slot.record;
    }
  }

 private:
  // The hash's high half, to pass over most other keys without comparing.
  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  struct Slot {
    std::uint32_t tag = 0;
    int record = 0;
  };
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// Records 1..count of a list by one text field: the first record with each
// key, and how many records share it.
template <typename Record>
class KeyGroups {
 public:
  KeyGroups(const std::vector<Record>& list, int count, std::string Record::*field)
      : list_(list), field_(field), set_(static_cast<std::size_t>(count)),
        first_of_(static_cast<std::size_t>(count) + 1, 0), size_(static_cast<std::size_t>(count) + 1, 0) {
    for (int r = 1; r <= count; ++r) {
      const std::string_view key = Key(r);
      const int first = set_.FindOrInsert(HashText(key), r, [&](int other) { return Key(other) == key; });
      first_of_[static_cast<std::size_t>(r)] = first;
      ++size_[static_cast<std::size_t>(first)];
    }
  }

  // The first record with `key`, or 0.
  int First(std::string_view key) const {
    return set_.Find(HashText(key), [&](int other) { return Key(other) == key; });
  }
  // The first record with the key of record `record`, and how many have it.
  int FirstOf(int record) const { return first_of_[static_cast<std::size_t>(record)]; }
  int Size(int first) const { return size_[static_cast<std::size_t>(first)]; }

 private:
  std::string_view Key(int record) const { return list_[static_cast<std::size_t>(record)].*field_; }
  const std::vector<Record>& list_;
  std::string Record::*field_;
  RecordSet set_;
  std::vector<int> first_of_;
  std::vector<int> size_;
};

// Zap2It stations 1..n by one key per record: for each key the first
// record, how many distinct station numbers share it, and the first record
// whose channel has a given virtual number.
class StationIndex {
 public:
  struct Candidates {
    int first = 0;
    int distinct = 0;
  };

  // `keys[r]` is record r's key; an empty key is one only when
  // `empty_is_key`. `channels[r]` is VirtualNumberKey of its Channel. Both
  // have n + 1 entries and outlive the index.
  StationIndex(const std::vector<std::string_view>& keys, bool empty_is_key, const std::vector<std::string>& channels)
      : keys_(keys), channels_(channels), groups_(keys.size()), seen_(keys.size()), on_channel_(keys.size()),
        group_of_(keys.size(), 0), distinct_(keys.size(), 0) {
    for (int r = 1; static_cast<std::size_t>(r) < keys.size(); ++r) {
      const std::string_view key = Key(r);
      if (key.empty() && !empty_is_key) continue;
      const std::uint64_t hash = HashText(key);
      const int first = groups_.FindOrInsert(hash, r, [&](int other) { return Key(other) == key; });
      group_of_[static_cast<std::size_t>(r)] = first;
      const std::string_view number = StnNum(r);
      const auto same_number = [&](int other) { return Group(other) == first && StnNum(other) == number; };
      if (seen_.FindOrInsert(HashPair(hash, HashText(number)), r, same_number) == r) {
        ++distinct_[static_cast<std::size_t>(first)];
      }
      const std::string_view channel = Channel(r);
      if (channel.empty()) continue;
      const auto same_channel = [&](int other) { return Group(other) == first && Channel(other) == channel; };
      on_channel_.FindOrInsert(HashPair(hash, HashText(channel)), r, same_channel);
    }
  }

  std::optional<Candidates> Find(std::string_view key) const {
    const int first = groups_.Find(HashText(key), [&](int other) { return Key(other) == key; });
    if (first == 0) return std::nullopt;
    return Candidates{first, distinct_[static_cast<std::size_t>(first)]};
  }

  // Among the stations of `key`, whose first is `first`: the first on the
  // virtual number `channel`, else `first`.
  int Best(std::string_view key, int first, std::string_view channel) const {
    if (channel.empty()) return first;
    const auto same_channel = [&](int other) { return Group(other) == first && Channel(other) == channel; };
    const int found = on_channel_.Find(HashPair(HashText(key), HashText(channel)), same_channel);
    return found == 0 ? first : found;
  }

 private:
  std::string_view Key(int r) const { return keys_[static_cast<std::size_t>(r)]; }
  std::string_view Channel(int r) const { return channels_[static_cast<std::size_t>(r)]; }
  std::string_view StnNum(int r) const { return Zap2ItList[static_cast<std::size_t>(r)].StnNum; }
  int Group(int r) const { return group_of_[static_cast<std::size_t>(r)]; }

  const std::vector<std::string_view>& keys_;
  const std::vector<std::string>& channels_;
  RecordSet groups_, seen_, on_channel_;
  std::vector<int> group_of_;
  std::vector<int> distinct_;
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
  const auto slots = static_cast<std::size_t>(Zap2ItCount) + 1;
  std::vector<std::string> channels(slots), call_signs(slots);
  std::vector<std::string_view> name_keys(slots), call_sign_keys(slots), number_keys(slots);
  for (std::size_t i = 1; i < slots; ++i) {
    const Zap2ItData& s = Zap2ItList[i];
    channels[i] = VirtualNumberKey(s.Channel);
    call_signs[i] = CallSignKey(s.StaName);
    name_keys[i] = s.StaName;
    call_sign_keys[i] = call_signs[i];
    number_keys[i] = channels[i];
  }
  const StationIndex names(name_keys, true, channels);
  const StationIndex by_call_sign(call_sign_keys, false, channels);
  const StationIndex by_number(number_keys, false, channels);
  const KeyGroups programs(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);

  std::int64_t by_name = 0, by_dt = 0, call_sign_matches = 0, number_matches = 0, unmatched = 0, ambiguous = 0;
  table.rows.reserve(static_cast<std::size_t>(SageScanCount));
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const int program = programs.First(c.PhyProg);
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(program)];
    std::string channel = program != 0 ? VirtualNumberKey(p.GuideNumber) : std::string();
    if (channel.empty()) channel = VirtualNumberKey(MajorMinor(c.Channel));

    int station = 0;
    int others = 0;
    const char* rule = "none";
    std::int64_t* tally = &unmatched;
    const auto decide = [&](const StationIndex& index, std::string_view key, const char* name, std::int64_t* count) {
      if (station != 0) return;
      const auto candidates = index.Find(key);
      if (!candidates) return;
      station = index.Best(key, candidates->first, channel);
      others = candidates->distinct - 1;
      rule = name;
      tally = count;
    };
    if (program != 0) {
      decide(names, p.GuideName, "name", &by_name);
      const auto size = static_cast<std::int64_t>(p.GuideName.size());
      if (station == 0 && p.Aspect == "16:9" && CopyView(p.GuideName, size - 1, 2) != "DT") {
        decide(names, p.GuideName + "DT", "name+DT", &by_dt);
      }
      if (station == 0) {
        if (const std::string key = CallSignKey(p.GuideName); !key.empty()) {
          decide(by_call_sign, key, "callsign", &call_sign_matches);
        }
      }
    }
    if (!channel.empty()) decide(by_number, channel, "number", &number_matches);
    ++*tally;
    if (others > 0) ++ambiguous;
    const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(station)];
    table.rows.push_back({c.Channel, c.PhyProg, p.GuideName, p.GuideNumber, s.StaName, s.Channel, s.StnNum,
                          rule, std::to_string(others), others > 0 ? "ambiguous" : ""});
  }
  table.summary = {{"channels", SageScanCount},     {"name", by_name},           {"name+DT", by_dt},
                   {"callsign", call_sign_matches}, {"number", number_matches}, {"unmatched", unmatched},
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
  const KeyGroups sage(SageScanList, SageScanCount, &SageScanData::PhyProg);
  const KeyGroups hdhr(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);
  std::int64_t in_both = 0, only_sage = 0, only_hdhr = 0, repeated_sage = 0, repeated_hdhr = 0;
  std::int64_t differs = 0, offset = 0, not_number = 0, no_frequency = 0;

  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    if (sage.FirstOf(i) == i && sage.Size(i) > 1) {
      ++repeated_sage;
      table.rows.push_back({"repeated in Sage", c.PhyProg, c.Channel, "", c.Frequency, "",
                            std::to_string(sage.Size(i)) + " channels"});
    }
    const int other = hdhr.First(c.PhyProg);
    if (other == 0) {
      ++only_sage;
      table.rows.push_back({"only in Sage", c.PhyProg, c.Channel, "", c.Frequency, "", ""});
      continue;
    }
    ++in_both;
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(other)];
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
    if (hdhr.FirstOf(i) == i && hdhr.Size(i) > 1) {
      ++repeated_hdhr;
      table.rows.push_back({"repeated in HD-HR", p.PhyProg, "", p.GuideName, "", p.Frequency,
                            std::to_string(hdhr.Size(i)) + " programs"});
    }
    if (sage.First(p.PhyProg) == 0) {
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

// Values point into the provider's texts, which outlive the audit.
struct AuditStation {
  std::string_view values[3];
  bool named[3] = {false, false, false};
  bool unavailable = false;
  bool Maps() const {
    for (int t = 0; t < 3; ++t) {
      if (named[t] && !values[t].empty()) return true;
    }
    return false;
  }
};

// "station,value;" entries, read as the lineup view reads them.
void ReadEntries(std::string_view text, int which, NameList& stations, std::vector<AuditStation>& rows) {
  ForEachLineupEntry(text, [&](std::string_view station, std::string_view value) {
    const int r = stations.FindOrAppend(station);
    if (static_cast<std::size_t>(r) >= rows.size()) rows.resize(static_cast<std::size_t>(r) + 1);
    rows[static_cast<std::size_t>(r)].values[which] = value;
    rows[static_cast<std::size_t>(r)].named[which] = true;
  });
}

// Marks the stations of the first matching data source's unavailable list
// and returns that data source's position, or -1.
int MarkUnavailable(std::string_view provider_id, int data_source_count, const NameList& stations,
                    std::vector<AuditStation>& rows) {
  const int d = DataSourceOfProvider(provider_id, data_source_count);
  if (d == -1) return -1;
  ForEachUnavailable(TableEntry(UnavailableStations, d), [&](std::string_view station) {
    const int r = stations.Find(station);
    if (r != -1) rows[static_cast<std::size_t>(r)].unavailable = true;
  });
  return d;
}

// Calls `use` with each "&" part of a value, empty parts left out.
template <typename Use>
void ForEachNumber(std::string_view value, Use use) {
  while (!value.empty()) {
    const std::size_t amp = value.find('&');
    if (amp != 0) use(value.substr(0, amp));
    if (amp == std::string_view::npos) return;
    value.remove_prefix(amp + 1);
  }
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
  // Read whatever the flag says, as the lineup view does; a list that was
  // never loaded has no slots at all.
  const int listed = std::max(0, std::min(Zap2ItCount, static_cast<int>(Zap2ItList.size()) - 1));
  const KeyGroups listing(Zap2ItList, listed, &Zap2ItData::StnNum);
  const auto add = [&](const char* finding, std::size_t r, const std::string& detail) {
    const std::string& number = stations.Entry(static_cast<int>(r));
    const int found = listing.First(number);
    const AuditStation& row = rows[r];
    table.rows.push_back({finding, number, found == 0 ? std::string() : Zap2ItList[static_cast<std::size_t>(found)].StaName,
                          std::string(row.values[kLineup]), std::string(row.values[kOverride]),
                          std::string(row.values[kPhysical]), detail});
  };

  std::int64_t not_listed = 0, unavailable = 0, useless = 0, several = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (listing.First(stations.Entry(static_cast<int>(r))) != 0) continue;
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
  // Every use of a channel number (the override's "&" parts, or else the
  // lineup's), in station order; the uses of one number by distinct
  // stations are chained from its first use. Uses count from 1.
  struct Use {
    std::string_view number;
    std::size_t station;
    int next = 0;
  };
  std::vector<Use> uses(1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AuditStation& row = rows[r];
    const int which = row.named[kOverride] ? kOverride : row.named[kLineup] ? kLineup : -1;
    if (which == -1) continue;
    ForEachNumber(row.values[which], [&](std::string_view number) { uses.push_back({number, r}); });
  }
  RecordSet numbers(uses.size());
  std::vector<int> last_use(uses.size(), 0), holders(uses.size(), 0);
  std::vector<bool> first_use(uses.size(), false);
  for (int u = 1; static_cast<std::size_t>(u) < uses.size(); ++u) {
    const std::string_view number = uses[static_cast<std::size_t>(u)].number;
    const int first = numbers.FindOrInsert(HashText(number), u, [&](int other) {
      return uses[static_cast<std::size_t>(other)].number == number;
    });
    auto& last = last_use[static_cast<std::size_t>(first)];
    if (first == u) {
      first_use[static_cast<std::size_t>(u)] = true;
    } else if (uses[static_cast<std::size_t>(last)].station == uses[static_cast<std::size_t>(u)].station) {
      continue;  // the same station's "5&5"
    } else {
      uses[static_cast<std::size_t>(last)].next = u;
    }
    last = u;
    ++holders[static_cast<std::size_t>(first)];
  }
  std::int64_t shared = 0;
  for (std::size_t u = 1; u < uses.size(); ++u) {
    if (!first_use[u] || holders[u] < 2) continue;
    ++shared;
    const std::string detail = std::string(uses[u].number) + " (" + std::to_string(holders[u]) + " stations)";
    for (int v = static_cast<int>(u); v != 0; v = uses[static_cast<std::size_t>(v)].next) {
      add("shared number", uses[static_cast<std::size_t>(v)].station, detail);
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (const int which : {kLineup, kOverride}) {
      if (!rows[r].named[which] || rows[r].values[which].find('&') == std::string_view::npos) continue;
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
