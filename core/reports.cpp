// The match report, the scan comparison and the lineup audit. They read the
// loaded state and never write it: the tables they need are their own,
// hashed once per run. Programs are read with their names as scanned, so a
// report never depends on what another view did before it.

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
#include "core/loading.h"
#include "core/name_list.h"
#include "core/report_layout.h"
#include "core/sage_names.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

std::int64_t Count(std::size_t n) { return static_cast<std::int64_t>(n); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsInDT(std::string_view name) {
  return CopyView(name, static_cast<std::int64_t>(name.size()) - 1, 2) == "DT";
}

std::string_view StnNumOf(int station) { return Zap2ItList[static_cast<std::size_t>(station)].StnNum; }

// At most this many other candidates are named in a row's detail.
constexpr std::size_t kCandidatesShown = 2;

// Zap2It stations 1..n by one key per station (its name, its call sign, the
// family of its call sign or its channel number): the stations of a key,
// and of a key on one virtual channel number, each as a group with its
// first station in list order, a chain through the others, and how many
// distinct station numbers it holds.
class CandidateIndex {
 public:
  struct Group {
    int first = 0;  // 0: no station
    int distinct = 0;
  };

  // `keys[r]` is station r's key; an empty key is one only when
  // `empty_is_key`. `channels[r]` is VirtualNumberKey of its Channel. Both
  // have n + 1 entries and outlive the index.
  CandidateIndex(const std::vector<std::string_view>& keys, bool empty_is_key, const std::vector<std::string>& channels)
      : by_key_(TableKey{&keys}, keys.size()),
        by_channel_(KeyAndChannel{&keys, &channels}, keys.size()),
        key_numbers_(GroupAndStnNum{&key_group_}, keys.size()),
        channel_numbers_(GroupAndStnNum{&channel_group_}, keys.size()),
        key_group_(keys.size(), 0), channel_group_(keys.size(), 0),
        next_in_key_(keys.size(), 0), next_on_channel_(keys.size(), 0),
        distinct_(keys.size(), 0), distinct_on_channel_(keys.size(), 0) {
    std::vector<int> last_in_key(keys.size(), 0), last_on_channel(keys.size(), 0);
    for (int r = 1; static_cast<std::size_t>(r) < keys.size(); ++r) {
      const auto at = static_cast<std::size_t>(r);
      if (keys[at].empty() && !empty_is_key) continue;
      const int first = by_key_.Insert(r);
      key_group_[at] = first;
      Chain(next_in_key_, last_in_key, first, r);
      if (key_numbers_.Insert(r) == r) ++distinct_[static_cast<std::size_t>(first)];
      if (channels[at].empty()) continue;
      const int first_on_channel = by_channel_.Insert(r);
      channel_group_[at] = first_on_channel;
      Chain(next_on_channel_, last_on_channel, first_on_channel, r);
      if (channel_numbers_.Insert(r) == r) ++distinct_on_channel_[static_cast<std::size_t>(first_on_channel)];
    }
  }

  Group Find(std::string_view key) const {
    const int first = by_key_.Find(key);
    return {first, first == 0 ? 0 : distinct_[static_cast<std::size_t>(first)]};
  }

  // The stations of `key` on the virtual number `channel`.
  Group FindOn(std::string_view key, std::string_view channel) const {
    if (channel.empty()) return {};
    const int first = by_channel_.Find({key, channel});
    return {first, first == 0 ? 0 : distinct_on_channel_[static_cast<std::size_t>(first)]};
  }

  // The first station of a group found by Find whose channel is `channel`,
  // else the group's first.
  int Best(std::string_view key, const Group& group, std::string_view channel) const {
    const int on_channel = FindOn(key, channel).first;
    return on_channel != 0 ? on_channel : group.first;
  }

  // The stations of a group with distinct station numbers, in list order,
  // at most `limit` of them.
  std::vector<int> Distinct(const Group& group, bool on_channel, std::size_t limit) const {
    const std::vector<int>& next = on_channel ? next_on_channel_ : next_in_key_;
    std::vector<int> stations;
    for (int r = group.first; r != 0 && stations.size() < limit; r = next[static_cast<std::size_t>(r)]) {
      bool seen = false;
      for (const int other : stations) seen = seen || StnNumOf(other) == StnNumOf(r);
      if (!seen) stations.push_back(r);
    }
    return stations;
  }

 private:
  struct KeyAndChannel {
    const std::vector<std::string_view>* keys;
    const std::vector<std::string>* channels;
    std::pair<std::string_view, std::string_view> operator()(int r) const {
      return {(*keys)[static_cast<std::size_t>(r)], (*channels)[static_cast<std::size_t>(r)]};
    }
  };
  // A station's group (its first station) with its station number.
  struct GroupAndStnNum {
    const std::vector<int>* groups;
    std::pair<std::int64_t, std::string_view> operator()(int r) const {
      return {(*groups)[static_cast<std::size_t>(r)], StnNumOf(r)};
    }
  };

  static void Chain(std::vector<int>& next, std::vector<int>& last, int first, int r) {
    if (first != r) next[static_cast<std::size_t>(last[static_cast<std::size_t>(first)])] = r;
    last[static_cast<std::size_t>(first)] = r;
  }

  FirstIndex<TableKey> by_key_;
  FirstIndex<KeyAndChannel> by_channel_;
  FirstIndex<GroupAndStnNum> key_numbers_, channel_numbers_;
  std::vector<int> key_group_, channel_group_;
  std::vector<int> next_in_key_, next_on_channel_;
  std::vector<int> distinct_, distinct_on_channel_;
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
      {"Channel", "Channel", true}, {"PhyProg", "Prog", true},       {"GuideName", "Name", true},
      {"GuideNumber", "No.", false}, {"StaName", "Station", true},  {"StaChannel", "Ch", false},
      {"StnNum", "StnNum", false},  {"Rule", "Rule", true},         {"Others", nullptr, false},
      {"RemapStnNum", nullptr, false}, {"Detail", "Detail", true},
  };
  return columns;
}

// The major and minor number of a Sage channel "phy-major-minor".
std::string_view MajorMinor(std::string_view channel) {
  const std::int64_t p = Pos("-", channel);
  return p == 0 ? std::string_view() : CopyView(channel, p + 1, static_cast<std::int64_t>(channel.size()));
}

// What the user sees of a candidate: its station number and channel.
std::string CandidateText(int station) {
  const Zap2ItData& s = Zap2ItList[static_cast<std::size_t>(station)];
  return s.StnNum + " " + s.Channel;
}

Table BuildMatchTable() {
  Table table = ReportTable("matches", MatchColumns());
  const auto slots = static_cast<std::size_t>(Zap2ItCount) + 1;
  std::vector<std::string> channels(slots), call_signs(slots), families(slots);
  std::vector<std::string_view> name_keys(slots), call_sign_keys(slots), family_keys(slots), number_keys(slots);
  for (std::size_t i = 1; i < slots; ++i) {
    const Zap2ItData& s = Zap2ItList[i];
    channels[i] = VirtualNumberKey(s.Channel);
    call_signs[i] = CallSignKey(s.StaName);
    families[i] = NormalizeCallSign(s.StaName).base;
    name_keys[i] = s.StaName;
    call_sign_keys[i] = call_signs[i];
    family_keys[i] = families[i];
    number_keys[i] = channels[i];
  }
  const CandidateIndex names(name_keys, true, channels);
  const CandidateIndex by_call_sign(call_sign_keys, false, channels);
  const CandidateIndex by_family(family_keys, false, channels);
  const CandidateIndex by_number(number_keys, false, channels);
  const auto programs = IndexByField(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);

  std::int64_t by_name = 0, by_dt = 0, call_sign_matches = 0, number_matches = 0, with_number = 0;
  std::int64_t unmatched = 0, ambiguous = 0, differ = 0;
  table.ReserveRows(static_cast<std::size_t>(SageScanCount));
  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    const int program = programs.Find(c.PhyProg);
    const SiliconDustData* p = program == 0 ? nullptr : &SiliconDustList[static_cast<std::size_t>(program)];
    const std::string scanned = p == nullptr ? std::string() : std::string(NameAsRead(*p));
    std::string channel = p == nullptr ? std::string() : VirtualNumberKey(p->GuideNumber);
    if (channel.empty()) channel = VirtualNumberKey(MajorMinor(c.Channel));
    const bool widescreen = p != nullptr && p->Aspect == "16:9" && !EndsInDT(scanned);
    const std::string with_dt = scanned + "DT";
    const std::string call_sign = CallSignKey(scanned);
    const std::string family = NormalizeCallSign(scanned).base;

    // The name rules that can relate a station to the program, in order.
    struct NameRule {
      const char* name;
      const CandidateIndex* index;
      std::string_view key;
      std::int64_t* tally;
    };
    std::vector<NameRule> name_rules;
    if (p != nullptr) {
      name_rules.push_back({"name", &names, scanned, &by_name});
      if (widescreen) name_rules.push_back({"name+DT", &names, with_dt, &by_dt});
    }

    int station = 0;
    std::string rule = "none";
    std::int64_t* tally = &unmatched;
    const CandidateIndex* index = nullptr;
    CandidateIndex::Group group;
    bool on_channel = false;
    // A station that a name rule relates to the program and whose channel
    // is the program's number wins.
    std::vector<NameRule> agreeing = name_rules;
    if (p != nullptr && !family.empty()) agreeing.push_back({"callsign", &by_family, family, &call_sign_matches});
    for (const NameRule& candidate : agreeing) {
      const CandidateIndex::Group found = candidate.index->FindOn(candidate.key, channel);
      if (found.first == 0) continue;
      station = found.first;
      rule = std::string(candidate.name) + "+num";
      tally = &with_number;
      index = candidate.index;
      group = found;
      on_channel = true;
      break;
    }
    // Otherwise the first rule that finds a station decides.
    if (p != nullptr && !call_sign.empty()) {
      name_rules.push_back({"callsign", &by_call_sign, call_sign, &call_sign_matches});
    }
    if (!channel.empty()) name_rules.push_back({"number", &by_number, channel, &number_matches});
    for (std::size_t k = 0; station == 0 && k < name_rules.size(); ++k) {
      const NameRule& candidate = name_rules[k];
      const CandidateIndex::Group found = candidate.index->Find(candidate.key);
      if (found.first == 0) continue;
      station = candidate.index->Best(candidate.key, found, channel);
      rule = candidate.name;
      tally = candidate.tally;
      index = candidate.index;
      group = found;
    }
    ++*tally;

    // What the remap view suggests for this channel: the station of the
    // program's scanned name, or of its "DT" name for a widescreen program
    // when the listing has one.
    int remap = 0;
    if (p != nullptr) {
      const int renamed = widescreen ? names.Find(with_dt).first : 0;
      remap = renamed != 0 ? renamed : names.Find(scanned).first;
    }
    const std::string_view suggested = remap == 0 ? std::string_view() : StnNumOf(remap);
    const bool as_remap = station == 0 ? remap == 0 : remap != 0 && StnNumOf(station) == suggested;

    // The detail says what to do: map by hand, choose among several
    // stations, or take this station where the remap view suggests another
    // one or none.
    const Zap2ItData* s = station == 0 ? nullptr : &Zap2ItList[static_cast<std::size_t>(station)];
    std::string detail;
    const int others = group.distinct > 0 ? group.distinct - 1 : 0;
    if (station == 0) {
      detail = "map by hand";
    } else if (others > 0) {
      ++ambiguous;
      detail = "or";
      std::size_t shown = 0;
      for (const int candidate : index->Distinct(group, on_channel, kCandidatesShown + 1)) {
        if (StnNumOf(candidate) == s->StnNum || shown == kCandidatesShown) continue;
        detail += (shown++ == 0 ? " " : ", ") + CandidateText(candidate);
      }
      if (others > static_cast<int>(shown)) detail += " +" + std::to_string(others - static_cast<int>(shown));
    } else if (!as_remap) {
      detail = "remap view: " + (remap == 0 ? std::string("none") : std::string(suggested));
    }
    if (!as_remap) ++differ;

    const auto program_field = [p](std::string_view field) {
      return p == nullptr ? std::nullopt : std::optional<std::string_view>(field);
    };
    const auto station_field = [s](const std::string Zap2ItData::*field) {
      return s == nullptr ? std::nullopt : std::optional<std::string_view>(s->*field);
    };
    table.AddRow({c.Channel, c.PhyProg, program_field(scanned), program_field(p ? p->GuideNumber : ""),
                  station_field(&Zap2ItData::StaName), station_field(&Zap2ItData::Channel),
                  station_field(&Zap2ItData::StnNum), rule, std::to_string(others),
                  remap == 0 ? std::nullopt : std::optional<std::string_view>(suggested), detail});
    table.SetMark(table.RowCount() - 1, station == 0 ? RowMark::Unmatched
                                        : others > 0 ? RowMark::Conflict
                                                     : RowMark::Clean);
  }
  table.summary = {{"channels", SageScanCount},     {"name", by_name},           {"name+DT", by_dt},
                   {"callsign", call_sign_matches}, {"number", number_matches}, {"+num", with_number},
                   {"unmatched", unmatched},        {"ambiguous", ambiguous},   {"not as remap view", differ}};
  return table;
}

// ---- Scan comparison -----------------------------------------------------------

const std::vector<ReportColumn>& ScanDiffColumns() {
  static const std::vector<ReportColumn> columns = {
      {"Finding", "Finding", true},       {"PhyProg", "Prog", true},
      {"Channel", "Channel", true},       {"GuideName", "Name", true},
      {"SageFrequency", "Sage Frq", false}, {"TunerFrequency", "Tuner Frq", false},
      {"Detail", "Detail", true},
  };
  return columns;
}

constexpr std::int64_t kCarrierOffsetHz = 1'750'000;

enum class Hz { Number, Empty, NotNumber };

// A whole number of Hz: ASCII digits, at most 18 significant, blanks
// around them allowed.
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

// Which scan has a value of the given kind: "Sage", "tuner" or "both".
std::string Sides(Hz sage, Hz tuner, Hz kind) {
  if (sage == kind && tuner == kind) return "both";
  return sage == kind ? "Sage" : "tuner";
}

// A difference in Hz as MHz, with as many decimals as it needs.
std::string Megahertz(std::int64_t hz) {
  const std::int64_t magnitude = hz < 0 ? -hz : hz;
  std::string text = std::to_string(magnitude / 1'000'000);
  std::string fraction = std::to_string(magnitude % 1'000'000);
  fraction.insert(0, 6 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text + " MHz";
}

Table BuildScanDiffTable() {
  Table table = ReportTable("scandiff", ScanDiffColumns());
  const auto sage = GroupByField(SageScanList, SageScanCount, &SageScanData::PhyProg);
  const auto tuner = GroupByField(SiliconDustList, SiliconDustCount, &SiliconDustData::PhyProg);
  std::int64_t in_both = 0, only_sage = 0, only_tuner = 0, repeated_sage = 0, repeated_tuner = 0;
  std::int64_t differs = 0, offset = 0, not_number = 0, no_frequency = 0;
  const auto add = [&table](RowMark mark, std::initializer_list<std::optional<std::string_view>> cells) {
    table.AddRow(cells);
    table.SetMark(table.RowCount() - 1, mark);
  };

  for (int i = 1; i <= SageScanCount; ++i) {
    const SageScanData& c = SageScanList[static_cast<std::size_t>(i)];
    if (sage.FirstOf(i) == i && sage.Size(i) > 1) {
      ++repeated_sage;
      add(RowMark::Conflict, {"repeated in Sage", c.PhyProg, c.Channel, "", c.FrqValue, "",
                              std::to_string(sage.Size(i)) + " channels: delete all but one"});
    }
    const int other = tuner.First(c.PhyProg);
    if (other == 0) {
      ++only_sage;
      add(RowMark::Unmatched, {"only in Sage", c.PhyProg, c.Channel, std::nullopt, c.FrqValue, std::nullopt,
                               "rescan the tuner"});
      continue;
    }
    ++in_both;
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(other)];
    std::int64_t sage_hz = 0, tuner_hz = 0;
    const Hz sage_kind = ParseHz(c.FrqValue, sage_hz);
    const Hz tuner_kind = ParseHz(p.Frequency, tuner_hz);
    std::string finding, detail;
    RowMark mark = RowMark::Conflict;
    if (sage_kind == Hz::NotNumber || tuner_kind == Hz::NotNumber) {
      ++not_number;
      finding = "not a number";
      detail = "rescan: " + Sides(sage_kind, tuner_kind, Hz::NotNumber) + " has no number";
    } else if (sage_kind == Hz::Empty || tuner_kind == Hz::Empty) {
      ++no_frequency;
      finding = "no frequency";
      detail = "rescan: " + Sides(sage_kind, tuner_kind, Hz::Empty) + " has none";
    } else if (tuner_hz != sage_hz) {
      const std::int64_t difference = tuner_hz - sage_hz;
      const bool carrier = difference == kCarrierOffsetHz || difference == -kCarrierOffsetHz;
      ++(carrier ? offset : differs);
      finding = carrier ? "carrier offset" : "frequency differs";
      // Video carrier against centre frequency: one channel, two ways of
      // naming its frequency.
      detail = carrier ? "none: carrier vs centre" : "rescan: they differ by " + Megahertz(difference);
      if (carrier) mark = RowMark::Clean;
    } else {
      continue;
    }
    add(mark, {finding, c.PhyProg, c.Channel, NameAsRead(p), c.FrqValue, p.Frequency, detail});
  }
  for (int i = 1; i <= SiliconDustCount; ++i) {
    const SiliconDustData& p = SiliconDustList[static_cast<std::size_t>(i)];
    if (tuner.FirstOf(i) == i && tuner.Size(i) > 1) {
      ++repeated_tuner;
      add(RowMark::Conflict, {"repeated in tuner", p.PhyProg, "", NameAsRead(p), "", p.Frequency,
                              std::to_string(tuner.Size(i)) + " programs: rescan the tuner"});
    }
    if (sage.First(p.PhyProg) == 0) {
      ++only_tuner;
      add(RowMark::Unmatched, {"only in tuner", p.PhyProg, std::nullopt, NameAsRead(p), std::nullopt, p.Frequency,
                               "rescan in Sage"});
    }
  }
  table.summary = {{"Sage channels", SageScanCount},      {"tuner programs", SiliconDustCount},
                   {"in both", in_both},                  {"only in Sage", only_sage},
                   {"only in tuner", only_tuner},         {"repeated in Sage", repeated_sage},
                   {"repeated in tuner", repeated_tuner}, {"frequency differs", differs},
                   {"carrier offset", offset},            {"not a number", not_number},
                   {"no frequency", no_frequency}};
  return table;
}

// ---- Lineup audit ----------------------------------------------------------------

const std::vector<ReportColumn>& AuditColumns() {
  static const std::vector<ReportColumn> columns = {
      {"Finding", "Finding", true},       {"StnNum", "StnNum", false},  {"StaName", "Sta Name", true},
      {"Lineup", "Lineup", false},        {"Override", "Ovr", false},   {"PhyOverride", "PhyOvr", false},
      {"Detail", "Detail", true},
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

// The channel a number names, for comparing numbers written differently:
// its major part ("2-1" and "2.1" are on channel 2), or the text itself
// when it is no channel number.
std::string MajorOf(std::string_view number) {
  std::string key = VirtualNumberKey(number);
  if (key.empty()) return std::string(number);
  key.resize(std::min(key.size(), key.find('.')));
  return key;
}

// The report's first line: the provider audited, with the name of the data
// source that uses it when one does.
std::string AuditTitle(const ViewContext& context) {
  if (context.provider_index == -1) return "Lineup audit: no provider selected";
  return "Lineup audit of provider " + ProviderWithDataSource(context.provider_id, context.data_source_count);
}

Table BuildAuditTable(const ViewContext& context) {
  Table table = ReportTable("audit", AuditColumns());
  table.title = AuditTitle(context);
  NameList stations;
  std::vector<AuditStation> rows;
  int data_source = -1;
  if (context.provider_index != -1) {
    ReadEntries(TableEntry(Lineups, context.provider_index), kLineup, stations, rows);
    ReadEntries(TableEntry(LineupOverrides, context.provider_index), kOverride, stations, rows);
    ReadEntries(TableEntry(PhysicalOverrides, context.provider_index), kPhysical, stations, rows);
    data_source = MarkUnavailable(context.provider_id, context.data_source_count, stations, rows);
  }
  // Read whatever the flag says, as the lineup view does.
  const auto listing = IndexByField(Zap2ItList, Zap2ItCount, &Zap2ItData::StnNum);
  const auto add = [&](const char* finding, RowMark mark, std::size_t r, const std::string& detail) {
    const std::string& number = stations.Entry(static_cast<int>(r));
    const int found = listing.Find(number);
    const AuditStation& row = rows[r];
    table.AddRow({finding, number, found == 0 ? std::nullopt : std::optional<std::string_view>(Zap2ItList[static_cast<std::size_t>(found)].StaName),
                  row.values[kLineup], row.values[kOverride], row.values[kPhysical], detail});
    table.SetMark(table.RowCount() - 1, mark);
  };

  std::int64_t not_listed = 0, unavailable = 0, useless = 0, several = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (listing.Find(stations.Entry(static_cast<int>(r))) != 0) continue;
    ++not_listed;
    add("not in listing", RowMark::Unmatched, r, "look it up in the guide");
  }
  const std::string source_name =
      data_source >= 0 && data_source < DataSourceList.Count() ? DataSourceList.Entry(data_source) : "";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].unavailable || !rows[r].Maps()) continue;
    ++unavailable;
    add("unavailable", RowMark::Conflict, r, "unmap: " + source_name + " lacks it");
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AuditStation& row = rows[r];
    if (!row.named[kLineup] || !row.named[kOverride] || row.values[kLineup] != row.values[kOverride]) continue;
    ++useless;
    add("useless override", RowMark::Conflict, r, "remove it: same as lineup");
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
  std::vector<bool> shares(rows.size(), false);  // a station whose number another station has too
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
    const std::string detail = "keep " + std::string(uses[u].number) + " on one of " + std::to_string(holders[u]);
    for (int v = static_cast<int>(u); v != 0; v = uses[static_cast<std::size_t>(v)].next) {
      shares[uses[static_cast<std::size_t>(v)].station] = true;
      add("shared number", RowMark::Conflict, uses[static_cast<std::size_t>(v)].station, detail);
    }
  }
  // A station with several numbers is how cable lineups list a channel on
  // two tiers; it needs the user only when one of its numbers is another
  // station's too, or when its override moves it off all of them.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AuditStation& row = rows[r];
    if (!row.named[kLineup] || row.values[kLineup].find('&') == std::string_view::npos) continue;
    bool override_on_its_numbers = !row.named[kOverride] || row.values[kOverride].empty();
    if (!override_on_its_numbers) {
      std::vector<std::string> majors;
      ForEachNumber(row.values[kLineup], [&](std::string_view number) { majors.push_back(MajorOf(number)); });
      ForEachNumber(row.values[kOverride], [&](std::string_view number) {
        for (const std::string& major : majors) override_on_its_numbers = override_on_its_numbers || major == MajorOf(number);
      });
    }
    if (shares[r]) {
      ++several;
      add("several numbers", RowMark::Conflict, r, "drop the shared one");
    } else if (!override_on_its_numbers) {
      ++several;
      add("several numbers", RowMark::Conflict, r, "override is none of them");
    }
  }
  table.summary = {{"stations", Count(rows.size())}, {"not in listing", not_listed},
                   {"unavailable", unavailable},     {"useless override", useless},
                   {"shared numbers", shared},       {"several numbers", several}};
  return table;
}

}  // namespace

BuiltView BuildMatchReport(const ViewContext&) {
  std::string notice = MissingFilesNotice({kZap2ItSlot, kSiliconDustSlot, kSageScanSlot});
  if (!notice.empty()) return {std::move(notice), {}, {}};
  return {"", BuildMatchTable(), {}};
}

void PrintMatchReport(const Table& table, TextPane& pane) { PrintReportTable(MatchColumns(), table, pane); }

BuiltView BuildScanDiffReport(const ViewContext&) {
  std::string notice = MissingFilesNotice({kSiliconDustSlot, kSageScanSlot});
  if (!notice.empty()) return {std::move(notice), {}, {}};
  return {"", BuildScanDiffTable(), {}};
}

void PrintScanDiffReport(const Table& table, TextPane& pane) { PrintReportTable(ScanDiffColumns(), table, pane); }

// Without a listing every station would be "not in listing".
BuiltView BuildAuditReport(const ViewContext& context) {
  std::string notice = MissingFilesNotice({kZap2ItSlot, kSagePropertiesSlot});
  if (!notice.empty()) return {std::move(notice), {}, {}};
  return {"", BuildAuditTable(context), {}};
}

void PrintAuditReport(const Table& table, TextPane& pane) { PrintReportTable(AuditColumns(), table, pane); }

}  // namespace chanxref
