// The match report, the scan comparison and the lineup audit. They read the
// loaded state and never write it: the tables they need are their own,
// hashed once per run.

#include "core/reports.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/channel_keys.h"
#include "core/first_index.h"
#include "core/lineup.h"
#include "core/name_list.h"
#include "core/report_layout.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

std::int64_t Count(std::size_t n) { return static_cast<std::int64_t>(n); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A station's key paired with one more of its texts: its station number
// or its channel's virtual number.
struct KeyAndStnNum {
  const std::vector<std::string_view>* keys;
  std::pair<std::string_view, std::string_view> operator()(int r) const {
    return {(*keys)[static_cast<std::size_t>(r)], Zap2ItList[static_cast<std::size_t>(r)].StnNum};
  }
};
struct KeyAndChannel {
  const std::vector<std::string_view>* keys;
  const std::vector<std::string>* channels;
  std::pair<std::string_view, std::string_view> operator()(int r) const {
    return {(*keys)[static_cast<std::size_t>(r)], (*channels)[static_cast<std::size_t>(r)]};
  }
};

// Zap2It stations 1..n by one key per record (the name, its call sign or
// its channel number): for each key the first station, how many distinct
// station numbers share it, and the first station of a key on a given
// virtual channel number.
class CandidateIndex {
 public:
  struct Candidates {
    int first = 0;
    int distinct = 0;
  };

  // `keys[r]` is station r's key; an empty key is one only when
  // `empty_is_key`. `channels[r]` is VirtualNumberKey of its Channel. Both
  // have n + 1 entries and outlive the index.
  CandidateIndex(const std::vector<std::string_view>& keys, bool empty_is_key, const std::vector<std::string>& channels)
      : groups_(TableKey{&keys}, keys.size()),
        numbers_(KeyAndStnNum{&keys}, keys.size()),
        on_channel_(KeyAndChannel{&keys, &channels}, keys.size()),
        distinct_(keys.size(), 0) {
    for (int r = 1; static_cast<std::size_t>(r) < keys.size(); ++r) {
      if (keys[static_cast<std::size_t>(r)].empty() && !empty_is_key) continue;
      const int first = groups_.Insert(r);
      if (numbers_.Insert(r) == r) ++distinct_[static_cast<std::size_t>(first)];
      if (!channels[static_cast<std::size_t>(r)].empty()) on_channel_.Insert(r);
    }
  }

  std::optional<Candidates> Find(std::string_view key) const {
    const int first = groups_.Find(key);
    if (first == 0) return std::nullopt;
    return Candidates{first, distinct_[static_cast<std::size_t>(first)]};
  }

  // Among the stations of `key`, whose first is `first`: the first on the
  // virtual number `channel`, else `first`.
  int Best(std::string_view key, int first, std::string_view channel) const {
    if (channel.empty()) return first;
    const int found = on_channel_.Find({key, channel});
    return found == 0 ? first : found;
  }

 private:
  FirstIndex<TableKey> groups_;
  FirstIndex<KeyAndStnNum> numbers_;
  FirstIndex<KeyAndChannel> on_channel_;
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

const std::vector<ReportColumn>& MatchColumns() {
  static const std::vector<ReportColumn> columns = {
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
  Table table = ReportTable("matches", MatchColumns());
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
  const CandidateIndex names(name_keys, true, channels);
  const CandidateIndex by_call_sign(call_sign_keys, false, channels);
  const CandidateIndex by_number(number_keys, false, channels);
  const auto programs = IndexByField(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);

  std::int64_t by_name = 0, by_dt = 0, call_sign_matches = 0, number_matches = 0, unmatched = 0, ambiguous = 0;
  table.ReserveRows(static_cast<std::size_t>(SageScanCount));
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const int program = programs.Find(c.PhyProg);
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(program)];
    std::string channel = program != 0 ? VirtualNumberKey(p.GuideNumber) : std::string();
    if (channel.empty()) channel = VirtualNumberKey(MajorMinor(c.Channel));

    int station = 0;
    int others = 0;
    const char* rule = "none";
    std::int64_t* tally = &unmatched;
    const auto decide = [&](const CandidateIndex& index, std::string_view key, const char* name, std::int64_t* count) {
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
    const auto program_field = [&](const std::string& field) {
      return program == 0 ? std::nullopt : std::optional<std::string_view>(field);
    };
    const auto station_field = [&](const std::string& field) {
      return station == 0 ? std::nullopt : std::optional<std::string_view>(field);
    };
    table.AddRow({c.Channel, c.PhyProg, program_field(p.GuideName), program_field(p.GuideNumber),
                  station_field(s.StaName), station_field(s.Channel), station_field(s.StnNum), rule,
                  std::to_string(others), others > 0 ? "ambiguous" : ""});
    table.SetMark(table.RowCount() - 1, station == 0 ? RowMark::Unmatched
                                        : others > 0 ? RowMark::Conflict
                                                     : RowMark::Clean);
  }
  table.summary = {{"channels", SageScanCount},     {"name", by_name},           {"name+DT", by_dt},
                   {"callsign", call_sign_matches}, {"number", number_matches}, {"unmatched", unmatched},
                   {"ambiguous", ambiguous}};
  return table;
}

// ---- Scan comparison -----------------------------------------------------------

const std::vector<ReportColumn>& ScanDiffColumns() {
  static const std::vector<ReportColumn> columns = {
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
  Table table = ReportTable("scandiff", ScanDiffColumns());
  const auto sage = GroupByField(SageScanList, SageScanCount, &SageScanData::PhyProg);
  const auto hdhr = GroupByField(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);
  std::int64_t in_both = 0, only_sage = 0, only_hdhr = 0, repeated_sage = 0, repeated_hdhr = 0;
  std::int64_t differs = 0, offset = 0, not_number = 0, no_frequency = 0;

  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    if (sage.FirstOf(i) == i && sage.Size(i) > 1) {
      ++repeated_sage;
      table.AddRow({"repeated in Sage", c.PhyProg, c.Channel, "", c.Frequency, "",
                    std::to_string(sage.Size(i)) + " channels"});
    }
    const int other = hdhr.First(c.PhyProg);
    if (other == 0) {
      ++only_sage;
      table.AddRow({"only in Sage", c.PhyProg, c.Channel, "", c.Frequency, "", ""});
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
    table.AddRow({finding, c.PhyProg, c.Channel, p.GuideName, c.Frequency, p.Frequency, detail});
  }
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    if (hdhr.FirstOf(i) == i && hdhr.Size(i) > 1) {
      ++repeated_hdhr;
      table.AddRow({"repeated in HD-HR", p.PhyProg, "", p.GuideName, "", p.Frequency,
                    std::to_string(hdhr.Size(i)) + " programs"});
    }
    if (sage.First(p.PhyProg) == 0) {
      ++only_hdhr;
      table.AddRow({"only in HD-HR", p.PhyProg, "", p.GuideName, "", p.Frequency, ""});
    }
  }
  // Channels one scan lacks are unmatched; a carrier offset is how two
  // tuners name one frequency; every other finding is a disagreement.
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    const std::string_view finding = table.Cell(r, 0);
    table.SetMark(r, finding.rfind("only in ", 0) == 0 ? RowMark::Unmatched
                     : finding == "carrier offset"      ? RowMark::Clean
                                                        : RowMark::Conflict);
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

const std::vector<ReportColumn>& AuditColumns() {
  static const std::vector<ReportColumn> columns = {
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
  Table table = ReportTable("audit", AuditColumns());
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
  const auto listing = IndexByField(Zap2ItList, Zap2ItCount, &Zap2ItData::StnNum);
  const auto add = [&](const char* finding, std::size_t r, const std::string& detail) {
    const std::string& number = stations.Entry(static_cast<int>(r));
    const int found = listing.Find(number);
    const AuditStation& row = rows[r];
    table.AddRow({finding, number, found == 0 ? std::string_view() : Zap2ItList[static_cast<std::size_t>(found)].StaName,
                  row.values[kLineup], row.values[kOverride], row.values[kPhysical], detail});
  };

  std::int64_t not_listed = 0, unavailable = 0, useless = 0, several = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (listing.Find(stations.Entry(static_cast<int>(r))) != 0) continue;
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
  const auto number_of = [&uses](int use) { return uses[static_cast<std::size_t>(use)].number; };
  FirstIndex<decltype(number_of)> numbers(number_of, uses.size());
  std::vector<int> last_use(uses.size(), 0), holders(uses.size(), 0);
  std::vector<bool> first_use(uses.size(), false);
  for (int u = 1; static_cast<std::size_t>(u) < uses.size(); ++u) {
    const int first = numbers.Insert(u);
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
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    table.SetMark(r, table.Cell(r, 0) == "not in listing" ? RowMark::Unmatched : RowMark::Conflict);
  }
  table.summary = {{"stations", Count(rows.size())}, {"not in listing", not_listed},
                   {"unavailable mapped", unavailable}, {"useless override", useless},
                   {"shared numbers", shared},          {"several numbers", several}};
  return table;
}

}  // namespace

BuiltView BuildMatchReport(const ViewContext&) {
  if (!Zap2ItLoaded || !SiliconDustLoaded || !SageScanLoaded) {
    return {"You must first identify the first three files.", {}, {}};
  }
  return {"", BuildMatchTable(), {}};
}

void PrintMatchReport(const Table& table, TextPane& pane) { PrintReportTable(MatchColumns(), table, pane); }

BuiltView BuildScanDiffReport(const ViewContext&) {
  if (!SiliconDustLoaded || !SageScanLoaded) {
    return {"You must first identify the SiliconDust text file and the Sage scan file.", {}, {}};
  }
  return {"", BuildScanDiffTable(), {}};
}

void PrintScanDiffReport(const Table& table, TextPane& pane) { PrintReportTable(ScanDiffColumns(), table, pane); }

BuiltView BuildAuditReport(const ViewContext& context) {
  return {"", BuildAuditTable(context.provider_index, context.provider_id, context.data_source_count), {}};
}

void PrintAuditReport(const Table& table, TextPane& pane) { PrintReportTable(AuditColumns(), table, pane); }

}  // namespace chanxref
