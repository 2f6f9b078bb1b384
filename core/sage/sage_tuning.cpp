/*
 * Models how Sage picks and tunes a station's channel. Provider lineup strings are read with
 * Sage's grammar into per-station entries, CombineLineups layers the four provider keys into
 * StationChannels, and WhatSageTunes picks the tune string. TunerSearch then finds the .frq line
 * that string lands on. It indexes its lines once in four std::maps keyed by four-number arrays
 * and keeps a reference to the line vector, which must outlive it. ValueLandingOn runs Find in
 * reverse to choose an override value, and PhysicalOverridesWith and PhysicalOverridesLine turn
 * changes into a property line to paste.
 */
#include "core/sage/sage_tuning.h"

#include <algorithm>
#include <map>

#include "core/reading/property_escapes.h"
#include "core/text/text.h"

namespace chanxref {
namespace {

// Java's String.split on one character: every piece, but trailing empty
// pieces dropped.
std::vector<std::string> SplitDroppingTrailingEmpty(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    // With no separator left, npos as the length takes the rest. "a,,b,," yields "a", "", "b", "",
    // "", and the trailing empties are then trimmed to "a", "", "b".
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

// A group of digits only, as the tuner reads the numbers of a tune string.
std::optional<std::int64_t> Digits(std::string_view text) {
  // Empty text is no number. More than 18 digits could overflow int64, so such a field is rejected
  // too.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A number a tune string names that no line has.
constexpr std::int64_t kNoLine = std::int64_t{1} << 40;

}  // namespace

std::vector<SageLineupEntry> ReadSageLineup(std::string_view text) {
  std::vector<SageLineupEntry> entries;
  // Maps each station to its slot in entries, so a repeated station overwrites its first position
  // instead of being appended.
  std::map<std::int32_t, std::size_t> positions;
  ForEachLineupEntry(text, kSageLineupGrammar, [&entries, &positions](const LineupEntry& read) {
    SageLineupEntry entry{read.number, SplitDroppingTrailingEmpty(read.value, '&')};
    // emplace leaves an existing mapping alone, and the new entry then replaces the old one in
    // place: "5,1;6,2;5,3;" gives 5→3, then 6→2.
    const auto [at, added] = positions.emplace(read.number, entries.size());
    if (added) {
      entries.push_back(std::move(entry));
    } else {
      entries[at->second] = std::move(entry);
    }
  });
  return entries;
}

std::string WriteSageLineup(const std::vector<SageLineupEntry>& entries) {
  std::string text;
  for (const SageLineupEntry& entry : entries) {
    // Stations are written as integers, so a station read as "0101" is written back as "101".
    text += std::to_string(entry.station);
    text += ',';
    for (std::size_t i = 0; i < entry.numbers.size(); ++i) {
      if (i > 0) text += '&';
      text += entry.numbers[i];
    }
    text += ';';
  }
  return text;
}

std::vector<StationChannels> CombineLineups(std::string_view lineup, std::string_view physical_lineup,
                                            std::string_view overrides, std::string_view physical_overrides) {
  std::vector<StationChannels> stations;
  std::map<std::int32_t, std::size_t> positions;
  // Returns the station's slot, appending an empty one the first time. A push_back can invalidate
  // earlier references, so each use takes a fresh one.
  const auto station = [&](std::int32_t number) -> StationChannels& {
    const auto [at, added] = positions.emplace(number, stations.size());
    if (added) stations.push_back(StationChannels{number, {}, {}, false, false});
    return stations[at->second];
  };
  // Overrides run after the lineups so that they replace the lineup lists. Station order follows
  // first appearance across the four texts in this order.
  for (SageLineupEntry& entry : ReadSageLineup(lineup)) station(entry.station).logical = std::move(entry.numbers);
  for (SageLineupEntry& entry : ReadSageLineup(physical_lineup)) station(entry.station).physical = std::move(entry.numbers);
  for (SageLineupEntry& entry : ReadSageLineup(overrides)) {
    StationChannels& s = station(entry.station);
    s.logical = std::move(entry.numbers);
    s.logical_override = true;
  }
  for (SageLineupEntry& entry : ReadSageLineup(physical_overrides)) {
    StationChannels& s = station(entry.station);
    s.physical = std::move(entry.numbers);
    s.physical_override = true;
  }
  return stations;
}

std::string_view TuneSourceName(TuneSource source) {
  switch (source) {
    case TuneSource::PhysicalOverride: return "physical override";
    case TuneSource::PhysicalLineup: return "physical lineup";
    case TuneSource::LineupNumber: return "lineup number";
    case TuneSource::None: break;
  }
  return {};
}

Unavailable Unavailable::Read(std::string_view stations, std::string_view numbers) {
  Unavailable unavailable;
  for (const std::string& station : SplitDroppingTrailingEmpty(stations, ',')) {
    // Stations that are not Java ints are dropped.
    if (const std::optional<std::int32_t> number = SageInteger(station)) unavailable.stations.push_back(*number);
  }
  for (std::string& number : SplitDroppingTrailingEmpty(numbers, ',')) {
    // Empty numbers between commas are dropped.
    if (!number.empty()) unavailable.numbers.push_back(std::move(number));
  }
  return unavailable;
}

bool Unavailable::Station(std::int32_t station) const {
  return std::find(stations.begin(), stations.end(), station) != stations.end();
}

// Numbers compare as exact texts, so "05" and "5" are different numbers.
bool Unavailable::Number(std::string_view number) const {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

SageTune WhatSageTunes(const StationChannels& channels, const Unavailable& unavailable) {
  // A physical number wins outright; the unavailable lists are not consulted.
  if (!channels.physical.empty()) {
    return {channels.physical.front(),
            channels.physical_override ? TuneSource::PhysicalOverride : TuneSource::PhysicalLineup};
  }
  if (channels.logical.empty()) return {};
  // For an unavailable station the viewable search is skipped, and its first lineup number is
  // tuned.
  if (!unavailable.Station(channels.station)) {
    for (const std::string& number : channels.logical) {
      if (!unavailable.Number(number)) return {number, TuneSource::LineupNumber};
    }
  }
  // If every number is unavailable, for example logical {"5","6"} with both listed, Sage still
  // tunes "5".
  return {channels.logical.front(), TuneSource::LineupNumber};
}

TunerSearch::TunerSearch(const std::vector<SageChannel>& lines, bool cable, bool numeric_only)
    : lines_(lines), cable_(cable), numeric_only_(numeric_only) {
  // emplace keeps the first line for each key, so later duplicates in the scan are never found.
  // Unused key slots are padded with 0.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SageChannel& c = lines[i];
    const int line = static_cast<int>(i);
    by_index_.emplace(Key{c.index, 0, 0, 0}, line);
    by_major_minor_.emplace(Key{c.major, c.minor, 0, 0}, line);
    by_channel_.emplace(Key{c.phy, c.major, c.minor, 0}, line);
    by_phy_prog_.emplace(Key{c.phy, c.prog, 0, 0}, line);
  }
}

int TunerSearch::First(const Index& lines, const Key& key) const {
  // -1 means no line; Find passes it through as the landing's line.
  const auto found = lines.find(key);
  return found == lines.end() ? -1 : found->second;
}

// P-A-B, and the first three numbers of P-A-B-I.
int TunerSearch::PhysicalLine(std::int64_t phy, std::int64_t major, std::int64_t minor) const {
  // Over the air with a major that is not 0, the phy is ignored and only major-minor is matched.
  // P-0-B and every cable lookup match all three numbers.
  if (major == 0 || cable_) return First(by_channel_, Key{phy, major, minor, 0});
  return First(by_major_minor_, Key{major, minor, 0, 0});
}

Landing TunerSearch::Find(std::string_view tune) const {
  std::string kept;
  // Stripping happens before parsing, so "5*3" becomes "53" and is read as index 53.
  if (numeric_only_) {
    for (const char c : tune) {
      if (IsDigit(c) || c == '.' || c == '-') kept += c;
    }
    tune = kept;
  }
  // The RF tuned when the string names no P: 2 over the air, 1 on cable.
  const std::int64_t no_rf = cable_ ? 1 : 2;
  // The star form skips separator parsing. Both sides must be digit groups, so "7*x" finds no line
  // and tunes the default RF.
  if (const std::size_t star = tune.find('*'); star != std::string_view::npos) {
    const std::optional<std::int64_t> phy = Digits(tune.substr(0, star));
    const std::optional<std::int64_t> prog = Digits(tune.substr(star + 1));
    if (!phy || !prog) return {-1, no_rf};
    return {First(by_phy_prog_, Key{*phy, *prog, 0, 0}), *phy};
  }
  std::vector<std::int64_t> numbers;
  bool all_numbers = true;
  std::size_t start = 0;
  // Splits at every "-" or ".". A field that is not a digit group is stored as kNoLine and marks
  // the whole string as finding no line.
  for (;;) {
    const std::size_t end = tune.find_first_of("-.", start);
    const std::optional<std::int64_t> number =
        Digits(tune.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    all_numbers = all_numbers && number.has_value();
    numbers.push_back(number.value_or(kNoLine));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The RF channel a string names, when it names one.
  const std::int64_t rf = numbers.size() >= 3 && numbers[0] != kNoLine ? numbers[0] : no_rf;
  // Only three or more fields give an RF, so "12-x-3" finds no line but still reports RF 12.
  if (!all_numbers) return {-1, rf};
  switch (numbers.size()) {
    // One number: the line whose CH: index it is.
    case 1: return {First(by_index_, Key{numbers[0], 0, 0, 0}), rf};
    // 0-B finds nothing and is not looked up.
    case 2: return {numbers[0] == 0 ? -1 : First(by_major_minor_, Key{numbers[0], numbers[1], 0, 0}), rf};
    case 3:
      // P-0-0 is read as the index P, so "7-0-0" finds the line with CH: index 7.
      if (numbers[1] == 0 && numbers[2] == 0) return {First(by_index_, Key{numbers[0], 0, 0, 0}), rf};
      return {PhysicalLine(numbers[0], numbers[1], numbers[2]), rf};
    case 4: {
      const int line = PhysicalLine(numbers[0], numbers[1], numbers[2]);
      return {line != -1 ? line : First(by_index_, Key{numbers[3], 0, 0, 0}), rf};
    }
    default: return {-1, rf};
  }
}

std::string TunerSearch::Text(const Landing& landing) const {
  // A negative or out-of-range line is described by its RF: {-1, 2} gives "no channel: standard
  // frequency of RF 2".
  if (landing.line >= 0 && static_cast<std::size_t>(landing.line) < lines_.size()) {
    return lines_[static_cast<std::size_t>(landing.line)].Channel();
  }
  return "no channel: standard frequency of RF " + std::to_string(landing.rf);
}

TunerSearch::OverrideValue TunerSearch::ValueLandingOn(int line) const {
  // line must be a position within the lines, since it indexes lines_ directly.
  const SageChannel& target = lines_[static_cast<std::size_t>(line)];
  const auto lands = [&](const std::string& value) {
    const Landing landing = Find(value);
    // An earlier line with the same phy-major-minor may be found first, so any line of the same
    // channel counts as a landing.
    return landing.line >= 0 && lines_[static_cast<std::size_t>(landing.line)].SameChannel(target);
  };
  if (const std::string channel = target.Channel(); lands(channel)) return {channel, false};
  // With numeric_only the "*" would be stripped, so the CH: index is the only fallback, and it is
  // flagged because a rescan renumbers it.
  if (numeric_only_) return {std::to_string(target.index), true};
  return {std::to_string(target.phy) + "*" + std::to_string(target.prog), false};
}

std::string PhysicalOverridesWith(std::string_view current, const std::vector<SageLineupEntry>& changes) {
  // Going through ReadSageLineup drops pieces Sage would skip and merges repeated stations, so the
  // rewritten text is normalized as well.
  std::vector<SageLineupEntry> entries = ReadSageLineup(current);
  for (const SageLineupEntry& change : changes) {
    // A change for a station already present replaces its numbers in place; otherwise it is
    // appended, in the order of the changes.
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&change](const SageLineupEntry& entry) { return entry.station == change.station; });
    if (at != entries.end()) {
      at->numbers = change.numbers;
    } else {
      entries.push_back(change);
    }
  }
  return WriteSageLineup(entries);
}

std::string PhysicalOverridesLine(std::string_view provider_id, std::string_view value) {
  // The key and the value are escaped separately, with different flags, before they are joined by
  // "=".
  return EncodePropertyText("epg/lineup_physical_overrides/" + std::string(provider_id), true) + "=" +
         EncodePropertyText(value, false);
}

}  // namespace chanxref
