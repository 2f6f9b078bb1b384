#pragma once
// What Sage tunes for a station, and where the tuner lands with it.
//
// A provider's four keys map stations to channel numbers in Sage's own
// grammar ("station,num[&num];" repeated, core/sage/lineup_grammar.h): the
// guide service's lineup and physical lineup, and the user's lineup
// overrides and physical overrides.
// An override entry replaces the station's whole entry of the matching
// lineup (logical over logical, physical over physical), and adds a station
// the lineup does not name. Sage tunes a station's first physical number,
// else its first viewable lineup number, else its first lineup number. The
// tuner finds that string in the ".frq" by the rules of FindChannel.
//
// Texts are bytes as loaded; numbers are compared as Sage compares them,
// stations and .frq fields as integers, channel numbers as texts.

#include <cstdint>
#include <optional>
#include <string>
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "core/sage/lineup_grammar.h"
#include "core/state/records.h"

namespace chanxref {

// ---- Sage's reading of a lineup string -----------------------------------

// One station of a provider key: its numbers, in order.
struct SageLineupEntry {
  std::int32_t station = 0;
  std::vector<std::string> numbers;
  bool operator==(const SageLineupEntry&) const = default;
};

// A provider key's value as Sage reads it (kSageLineupGrammar): split at
// ";", each piece cut at its first ","; a piece without "," or with ","
// first or last is skipped, and so is one whose station is no integer. The
// numbers are split at "&" as Java splits (trailing empty numbers dropped).
// A later entry of a station replaces its earlier one, in the earlier one's
// place.
std::vector<SageLineupEntry> ReadSageLineup(std::string_view text);

// "station,num&num;" per entry: the grammar's own writing of the entries.
std::string WriteSageLineup(const std::vector<SageLineupEntry>& entries);

// ---- A provider's stations --------------------------------------------------

// A station's numbers as Sage combines the four keys, and where each list
// came from.
struct StationChannels {
  std::int32_t station = 0;
  std::vector<std::string> logical;   // the lineup override's, else the lineup's
  std::vector<std::string> physical;  // the physical override's, else the physical lineup's
  bool logical_override = false;      // the logical numbers are the override's
  bool physical_override = false;     // the physical numbers are the override's
};

// The stations of the four texts, in the order of their first appearance in
// the lineup, the physical lineup, the lineup overrides and the physical
// overrides.
std::vector<StationChannels> CombineLineups(std::string_view lineup, std::string_view physical_lineup,
                                            std::string_view overrides, std::string_view physical_overrides);

// ---- What Sage tunes ---------------------------------------------------------

enum class TuneSource { None, PhysicalOverride, PhysicalLineup, LineupNumber };
// "physical override", "physical lineup", "lineup number"; empty for None.
std::string_view TuneSourceName(TuneSource source);

struct SageTune {
  std::string string;  // what Sage hands the tuner
  TuneSource source = TuneSource::None;
};

// A data source's lists of what is not viewable: "unavailable_stations" (a
// station each, ended by ",") and "unavailable_channel_nums" (a number each).
struct Unavailable {
  std::vector<std::int32_t> stations;
  std::vector<std::string> numbers;
  static Unavailable Read(std::string_view stations, std::string_view numbers);
  bool Station(std::int32_t station) const;
  bool Number(std::string_view number) const;
};

// The first physical number; else the first lineup number that is viewable
// (the station is not unavailable, nor the number); else the first lineup
// number; else nothing.
SageTune WhatSageTunes(const StationChannels& channels, const Unavailable& unavailable);

// ---- Where the tuner lands --------------------------------------------------

// Where a tune string lands: a line of the .frq (its position in the list),
// or none, when the tuner tunes an RF channel's standard frequency. Two
// lines of one phy-major-minor are one channel (SageChannel::SameChannel).
struct Landing {
  int line = -1;
  std::int64_t rf = 0;  // the RF channel tuned when no line is found
  bool operator==(const Landing&) const = default;
};

// The tuner's search for a tune string among the lines of a .frq read as
// Sage reads it (`cable`: its TYPE is QAM or DVB-C). With `numeric_only`
// (Sage's mmc/remove_non_numeric_characters_from_channel_change_strings)
// every character but digits, "." and "-" is removed first. "-" and "." both
// separate numbers; in this order:
//   N          the line whose CH: index is N;
//   P-0-0      the line whose index is P;
//   A-B        A not 0: the first line with major A and minor B; 0-B: none;
//   P-A-B      A not 0: the first line with major A and minor B over the
//              air, with phy P, major A and minor B on cable;
//   P-0-B      the first line with phy P, major 0 and minor B;
//   P-A-B-I    as P-A-B or P-0-B, else the line whose index is I;
//   P*G        the line with phy P and prog G (the tuner tunes RF P's
//              standard frequency and program G).
// A string that finds no line tunes RF P's standard frequency; without a P
// (one or two numbers, or no numbers at all) RF 2 over the air, 1 on cable.
// The first line of each key is indexed once, so a search costs the log of
// the scan's length. The lines must outlive the search.
class TunerSearch {
 public:
  TunerSearch(const std::vector<SageChannel>& lines, bool cable, bool numeric_only);
  Landing Find(std::string_view tune) const;

  // What a landing is to the user: the line's phy-major-minor, or "no
  // channel: standard frequency of RF P".
  std::string Text(const Landing& landing) const;

  // The value of a physical override that lands on `line`: its
  // phy-major-minor as Sage's own scan writes it, unless that lands on
  // another channel first; then "phy*prog", or, with `numeric_only`, which
  // would strip the "*", the line's CH: index (`index` is then set: a
  // rescan renumbers it).
  struct OverrideValue {
    std::string value;
    bool index = false;
  };
  OverrideValue ValueLandingOn(int line) const;

 private:
  using Key = std::array<std::int64_t, 4>;  // up to four numbers of a line
  using Index = std::map<Key, int>;          // to the first line with the key
  int First(const Index& lines, const Key& key) const;
  int PhysicalLine(std::int64_t phy, std::int64_t major, std::int64_t minor) const;

  const std::vector<SageChannel>& lines_;
  bool cable_;
  bool numeric_only_;
  Index by_index_, by_major_minor_, by_channel_, by_phy_prog_;
};

// ---- The line to paste --------------------------------------------------------

// The provider's physical overrides with each change applied: the current
// entries in their order, a changed station's value replaced in its place,
// new stations after them, in Sage's grammar.
std::string PhysicalOverridesWith(std::string_view current, const std::vector<SageLineupEntry>& changes);

// "epg/lineup_physical_overrides/PROVIDER=VALUE", escaped as Sage writes it.
std::string PhysicalOverridesLine(std::string_view provider_id, std::string_view value);

}  // namespace chanxref
