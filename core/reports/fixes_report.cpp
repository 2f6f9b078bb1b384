// The fixes view: the provider's stations combined as Sage combines them,
// each followed to the channel the tuner lands on, against the channels the
// match report matches to it.

#include "core/reports/fixes_report.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/reading/property_escapes.h"
#include "core/reports/channel_keys.h"
#include "core/reports/match_report.h"
#include "core/text/name_list.h"
#include "core/tables/report_layout.h"
#include "core/sage/sage_names.h"
#include "core/sage/sage_tuning.h"
#include "core/loading/slot_list.h"
#include "core/state/state.h"

namespace chanxref {
namespace {

// Eleven columns in row order. AddRow's eight leading cells plus the action, value and detail fill
// exactly these, so changing this list means changing the cells that AddStation and Build pass
// too.
const std::vector<ReportColumn>& FixColumns() {
  static const std::vector<ReportColumn> columns = {
      {"StnNum", "StnNum", false},    {"StaName", "Station", true},  {"Lineup", "Lineup", false},
      {"Tunes", "Tunes", true},       {"TunesFrom", "From", true},   {"LandsOn", "Lands on", true},
      {"ShouldBe", "Should be", true}, {"Rule", "Rule", true},       {"Action", "Action", true},
      {"Value", "Value", true},       {"Detail", "Detail", true},
  };
  return columns;
}

// The provider the view is of and why, or the sentence it refuses with.
struct FixesProvider {
  // Empty when the view refuses.
  std::string id;
  MixedText why;
  // Always has text when no provider could be chosen; BuildFixesReport tests only this field.
  MixedText refusal;
};

// An input with provider 0, or none, is not used.
bool UsedProvider(std::string_view id) { return !id.empty() && id != "0"; }

// Each provider, as the user knows it, with its devices and the names
// their scans get.
std::string ProvidersAndDevices() {
  // The text for the refusal looks like " P1: dev1 (x*.frq), dev2 (y*.frq); P2: no device", where
  // each device's .frq prefix is the one its scans are named with.
  std::string text;
  for (int p = 0; p < ProviderList.Count(); ++p) {
    text += (p == 0 ? " " : "; ") + ProviderWithDataSource(ProviderList.Entry(p), DataSourceList.Count()) + ":";
    bool any = false;
    for (int n = 1; n <= DeviceCount; ++n) {
      // Device numbers run from 1 to DeviceCount. A device counts for a provider only when it has
      // one and its id matches, ignoring case.
      if (!Device(n).HasProvider || !SameTextIgnoreCase(Device(n).ProviderId, ProviderList.Entry(p))) continue;
      text += (any ? ", " : " ") + Device(n).DeviceName + " (" + FrqNamePrefix(Device(n)) + "*.frq)";
      any = true;
    }
    if (!any) text += " no device";
  }
  // With no providers the text is " none", so the refusal ends with "devices: none.".
  return text.empty() ? " none" : text;
}

// Tried in order: the explicit choice, then the provider of the device that the loaded .frq is
// named after. Anything else gives only a refusal, with an empty id.
FixesProvider ChooseProvider(const ViewContext& context) {
  if (context.provider_chosen) return {context.provider_id, "as chosen", {}};
  const std::string_view frq = FileBaseName(SlotLoads[kSageScanSlot].name);
  const int device = DeviceOfFrq(frq);
  // DeviceOfFrq gives 0 when no device fits. A device whose provider id is empty or "0" counts as
  // having none.
  if (device != 0 && UsedProvider(Device(device).ProviderId)) {
    MixedText why("the provider of " + Device(device).DeviceName + ", which ");
    why.AddVerbatim(frq) += " is named after";
    return {Device(device).ProviderId, std::move(why), {}};
  }
  MixedText refusal;
  // The refusal says which of the two cases failed before it lists the providers.
  if (device == 0) {
    refusal += "No capture device is named like ";
    refusal.AddVerbatim(frq);
  } else {
    refusal += Device(device).DeviceName + ", which ";
    refusal.AddVerbatim(frq) += " is named after, has no provider";
  }
  refusal += ": pick the provider of the tuner that scanned it. Providers and their devices:" + ProvidersAndDevices() + ".";
  return {{}, {}, std::move(refusal)};
}

// The separator is added only once the joined text is non-empty: {"a","b"} with ", " gives "a, b",
// and {} gives "".
std::string Joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += separator;
    joined += text;
  }
  return joined;
}

// Scan records are numbered from 1, the same numbers that index matches_.
const SageScanData& ChannelRecord(int channel) { return SageScanList[static_cast<std::size_t>(channel)]; }

constexpr std::string_view kNotInLineupHow = "add it to this lineup at the guide service, then update Sage's guide";

// The constructor gathers everything: the provider key, the combined stations, the unavailable
// list, one ChannelMatch per scan record and the station-number lookups. Build then walks the
// stations and channels once each and writes rows.
class FixesBuilder {
 public:
  FixesBuilder(Table& table, const FixesProvider& provider)
      : table_(table), provider_(provider), search_(SageChannels.Read(), SageScanCable, RemoveNonNumericChannelChars) {
    // Find gives -1 when the provider is not listed; the id as given then serves as the key.
    const int p = ProviderList.Find(provider.id);
    key_ = p >= 0 ? ProviderList.Entry(p) : provider.id;
    physical_overrides_ = TableEntry(PhysicalOverrides, p);
    stations_ = CombineLineups(TableEntry(Lineups, p), PhysicalLineups.Of(provider.id), TableEntry(LineupOverrides, p),
                               physical_overrides_);
    source_ = DataSourceOfProvider(provider.id, DataSourceList.Count());
    // Without a data source, unavailable_ keeps its default and AddStation never asks what Sage
    // tunes.
    if (source_ >= 0) {
      unavailable_ = Unavailable::Read(TableEntry(UnavailableStations, source_),
                                       UnavailableChannelNums.Of(DataSourceList.Entry(source_)));
    }
    const ChannelMatcher matcher;
    // Slot 0 stays unused, so a scan record number indexes matches_ directly.
    matches_.resize(static_cast<std::size_t>(SageScanCount) + 1);
    for (int c = 1; c <= SageScanCount; ++c) {
      ChannelMatch& match = matches_[static_cast<std::size_t>(c)] = matcher.Match(c);
      // The unusable station and the matched station are recorded separately, so one channel can
      // fill both maps.
      if (match.unusable_station != 0) {
        if (const auto station = SageInteger(Zap2ItList[static_cast<std::size_t>(match.unusable_station)].StnNum)) {
          unusable_.emplace(*station, c);
        }
      }
      // A value of 0 means no station matched, so this channel appears in no row.
      if (match.station == 0) continue;
      if (const auto station = SageInteger(Zap2ItList[static_cast<std::size_t>(match.station)].StnNum)) {
        // A line Sage skips is no channel of the station.
        (match.skipped ? skipped_by_station_ : by_station_)[*station].push_back(c);
      }
    }
    // Station numbers that are not integers are left out of guide_, as they are of by_station_.
    for (int r = 1; r <= Zap2ItCount; ++r) {
      if (const auto station = SageInteger(Zap2ItList[static_cast<std::size_t>(r)].StnNum)) guide_.emplace(*station, r);
    }
  }

  // The order matters: the provider's stations come first, then the leftover matched channels,
  // then the summary, then the paste line built from the changes_ that AddStation collected.
  void Build() {
    MixedText title("Fixes for provider " + ProviderWithDataSource(provider_.id, DataSourceList.Count()) + ": ");
    title.Append(provider_.why);
    if (source_ < 0) title += "; no data source serves it, so Sage tunes nothing for it";
    table_.title = std::move(title.text);
    table_.title_verbatim = std::move(title.verbatim);
    // These are the station numbers the provider names, so the second loop shows only channels
    // matched to other stations.
    std::unordered_set<std::int32_t> named;
    for (const StationChannels& station : stations_) {
      named.insert(station.station);
      AddStation(station);
    }
    for (int c = 1; c <= SageScanCount; ++c) {
      const ChannelMatch& match = matches_[static_cast<std::size_t>(c)];
      if (match.station == 0 || match.skipped) continue;
      const Zap2ItData& guide = Zap2ItList[static_cast<std::size_t>(match.station)];
      const std::optional<std::int32_t> station = SageInteger(guide.StnNum);
      // A guide station whose number is no integer is never in named, so its channel is reported
      // as not in the lineup.
      if (station && named.count(*station) != 0) continue;
      AddRow({FieldCell(guide, Zap2ItData::kStnNum), FieldCell(guide, Zap2ItData::kStaName), "", std::nullopt,
              std::nullopt, std::nullopt, SageChannelText(ChannelRecord(c)), match.RuleName()},
             FixAction::NotInLineup, "", kNotInLineupHow);
    }
    // counts_ is indexed by enum value, and the header's static_assert keeps kFixActions in that
    // order, so each summary name gets its own count.
    for (const FixActionName& action : kFixActions) {
      table_.summary.emplace_back(action.name, counts_[static_cast<std::size_t>(action.action)]);
    }
    // This is an engaged but empty string; PrintFixesReport treats it like an unset line and
    // prints "nothing to change".
    if (changes_.empty()) {
      table_.fix_line = std::string();
      return;
    }
    // The new values are merged into the provider's existing physical overrides. The entry count
    // is what reading that merged text back gives.
    const std::string overrides = PhysicalOverridesWith(physical_overrides_, changes_);
    table_.fix_line = PhysicalOverridesLine(key_, overrides);
    table_.fix_line_entries = ReadSageLineup(overrides).size();
  }

 private:
  // What to do about one station, and what to write.
  struct Verdict {
    FixAction action;
    std::string value;
    std::string detail;
  };

  // `matched`: the channels matched to the station that Sage reads;
  // `skipped`: whether lines Sage skips were matched to it too.
  Verdict Judge(const StationChannels& station, const std::vector<int>& matched, bool skipped, const Landing& landing) {
    // Reasons are chosen in this order: the unusable channel with its cause, then the sentence for
    // skipped lines, then the generic text.
    if (matched.empty()) {
      // Its channel is one Sage cannot use: say why.
      const auto unusable = unusable_.find(station.station);
      if (unusable != unusable_.end()) {
        return {FixAction::NoChannel, "",
                SageChannelText(ChannelRecord(unusable->second)) + " " +
                    matches_[static_cast<std::size_t>(unusable->second)].unusable};
      }
      return {FixAction::NoChannel, "", skipped ? std::string(kSageSkipsLine) : "not received, or the match failed"};
    }
    // When the landing line is below 0 no channel can be kept, so a single match leads to a
    // written value.
    for (const int c : matched) {
      if (landing.line < 0 || !SageChannels[static_cast<std::size_t>(landing.line)].SameChannel(ChannelRecord(c).Sage)) {
        continue;
      }
      // Landing on the matched channel is not enough when that channel has other candidate
      // stations.
      if (matches_[static_cast<std::size_t>(c)].others > 0) return Ambiguous(c);
      return {FixAction::Keep, "", ""};
    }
    // With several matched channels and the tuner on none of them, nothing can be picked.
    if (matched.size() > 1) return {FixAction::Ambiguous, "", "it is on several channels: choose one"};
    const int c = matched.front();
    if (matches_[static_cast<std::size_t>(c)].others > 0) return Ambiguous(c);
    // One matched channel that the tuner misses: the value that lands on it is recorded in
    // changes_ for the paste line.
    const TunerSearch::OverrideValue value = search_.ValueLandingOn(ChannelRecord(c).SageLine);
    changes_.push_back({station.station, {value.value}});
    // The action is Change when the station already has a physical override and Set when it has
    // none. A value taken from the CH: index gets a warning in its detail.
    return {station.physical_override ? FixAction::Change : FixAction::Set, value.value,
            value.index ? "the channel's CH: index: a rescan renumbers it" : ""};
  }

  // The detail names the channel, then gives MatchDetail's account of its candidates.
  Verdict Ambiguous(int channel) {
    return {FixAction::Ambiguous, "",
            SageChannelText(ChannelRecord(channel)) + " " + MatchDetail(matches_[static_cast<std::size_t>(channel)])};
  }

  // A row: its cells up to the Rule, then the action's own words, its value
  // and its detail. The row is counted under its action and marked by it.
  void AddRow(std::initializer_list<CellValue> leading, FixAction action, std::string_view value,
              std::string_view detail) {
    for (const CellValue& cell : leading) {
      // A nullopt cell becomes a missing cell, which differs from "", an empty text.
      if (cell) {
        table_.Add(*cell);
      } else {
        table_.AddMissing();
      }
    }
    const FixActionName& name = NameOf(action);
    table_.Add(name.name);
    table_.Add(value);
    table_.Add(detail);
    // This marks the row just completed, so it must follow all eleven Add calls.
    table_.SetMark(table_.RowCount() - 1, name.mark);
    ++counts_[static_cast<std::size_t>(action)];
  }

  void AddStation(const StationChannels& station) {
    // With no data source the SageTune is empty and its source is None, so nothing is tuned.
    const SageTune tune = source_ < 0 ? SageTune{} : WhatSageTunes(station, unavailable_);
    const bool tunes = tune.source != TuneSource::None;
    // The tuner search runs only when something is tuned.
    const Landing landing = tunes ? search_.Find(tune.string) : Landing{};
    // A static empty vector lets matched bind to a reference that stays valid when the station has
    // no entry.
    static const std::vector<int> kNone;
    const auto found = by_station_.find(station.station);
    const std::vector<int>& matched = found == by_station_.end() ? kNone : found->second;
    const auto skipped = skipped_by_station_.find(station.station);
    // The lines Sage skips are shown where they are all the station has.
    const std::vector<int>& shown = !matched.empty() || skipped == skipped_by_station_.end() ? matched : skipped->second;
    std::vector<std::string> channels, rules;
    for (const int c : shown) {
      channels.push_back(SageChannelText(ChannelRecord(c)));
      rules.emplace_back(matches_[static_cast<std::size_t>(c)].RuleName());
    }
    // This flag covers skipped lines matched to the station even when read channels exist; Judge
    // uses it only when matched is empty.
    const Verdict verdict = Judge(station, matched, skipped != skipped_by_station_.end(), landing);
    const auto guide = guide_.find(station.station);
    // The name is missing, not empty, when the guide has no record of the station.
    const CellValue name = guide == guide_.end()
                               ? CellValue()
                               : FieldCell(Zap2ItList[static_cast<std::size_t>(guide->second)], Zap2ItData::kStaName);
    const std::string lands = tunes ? search_.Text(landing) : std::string();
    // Tunes, From and Lands on are left missing for a station that nothing is tuned for.
    const auto when_tuned = [tunes](std::string_view text) { return tunes ? CellValue(text) : CellValue(); };
    AddRow({std::to_string(station.station), name, Joined(station.logical, "&"), when_tuned(tune.string),
            when_tuned(TuneSourceName(tune.source)), when_tuned(lands), Joined(channels, ", "), Joined(rules, ", ")},
           verdict.action, verdict.value, verdict.detail);
  }

  Table& table_;
  // This is a reference, so the FixesProvider must outlive the builder, as the local in
  // BuildFixesReport does.
  const FixesProvider& provider_;
  const TunerSearch search_;
  std::string key_;  // the provider id as the keys of its lineups spell it
  // The raw physical overrides text serves both to combine the stations and as the base that the
  // paste line adds to.
  std::string physical_overrides_;
  std::vector<StationChannels> stations_;
  int source_ = -1;
  Unavailable unavailable_;
  std::vector<ChannelMatch> matches_;                              // by Sage scan record
  std::unordered_map<std::int32_t, std::vector<int>> by_station_;  // channels matched to a station
  std::unordered_map<std::int32_t, std::vector<int>> skipped_by_station_;  // lines Sage skips matched to it
  std::unordered_map<std::int32_t, int> guide_;                    // the first Zap2It record of a station
  std::unordered_map<std::int32_t, int> unusable_;  // the first channel of a station that Sage cannot use
  // One entry per Set or Change row, each holding the station number and its new value.
  std::vector<SageLineupEntry> changes_;
  std::array<std::int64_t, std::size(kFixActions)> counts_{};  // rows by action
};

// The key of a properties line with its "=".
std::string_view KeyOf(std::string_view line) { return line.substr(0, PropertyKeyEnd(line) + 1); }

}  // namespace

// A refusal returns the sentence alone, with no table.
BuiltView BuildFixesReport(const ViewContext& context) {
  const FixesProvider provider = ChooseProvider(context);
  if (!provider.refusal.empty()) return {provider.refusal, {}, {}, nullptr};
  BuiltView built;
  built.table = ReportTable(FixColumns());
  // Its own choice of provider, which the selected one need not be.
  built.table.provider = provider.id;
  // Build writes the title, rows, summary and paste line into built.table through the builder's
  // reference.
  FixesBuilder(built.table, provider).Build();
  return built;
}

void PrintFixesReport(const Table& table, TextPane& pane) {
  PrintReportTable(FixColumns(), table, pane);
  pane.AddLine("");
  // Either no line was set or it came out empty.
  if (!table.fix_line || table.fix_line->empty()) {
    pane.AddLine("nothing to change");
    return;
  }
  const std::string& line = *table.fix_line;
  pane.AddLine("The line to paste into Sage.properties:");
  pane.AddLine(line);
  // KeyOf(line) gives the line's key with its "=", so the user can find the line to replace.
  for (const std::string& how : {
           std::string("To apply it: stop Sage (it reads Sage.properties once when it starts and writes it back"),
           std::string("from memory, so an edit made while it runs is lost); back up Sage.properties on the"),
           std::string("server, not on a client; replace the line that starts with"),
           std::string(KeyOf(line)) + " with this one, or add it;",
           std::string("keep zzz=true as the last line; start Sage. Or type each value in Sage's channel"),
           std::string("setup: the station's channel, \"Remap Physical Channel #\". This changes only what"),
           std::string("Sage tunes for these stations, not the guide's channel numbers."),
       }) {
    pane.AddLine(how);
  }
}

}  // namespace chanxref
