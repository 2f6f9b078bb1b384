#pragma once
// The tuner's own channel list with its tuning data: what the tuner serves
// as lineup.json?tuning or lineup.xml?tuning, saved to a file or fetched
// (core/tuner/tuner_fetch.h), and the channel file of the vendor's Windows
// software, which has the same <Program> elements with <Name> for the
// guide name. Each entry is a program: its frequency's RF channel in a
// channel map (core/tuner/channel_maps.h) and its program number make the
// PhyProg that a scan log gives, so every view takes the list as it takes
// a scan log.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/records.h"

namespace chanxref {

// One entry as the list gives it, texts in Windows-1252; a field the entry
// lacks is nullopt.
struct TunerEntry {
  std::optional<std::string> guide_number, guide_name, modulation, frequency, program_number;
  bool drm = false;    // "DRM": copy-protected
  bool atsc3 = false;  // "ATSC3": an ATSC 3.0 entry
};

// The list's entries, from its JSON (an array of objects) or its XML (every
// <Program> element, whatever encloses it). Throws FormatError
// "NAME: line L, column C: MESSAGE" for broken JSON or XML, or JSON that is
// not an array of objects.
std::vector<TunerEntry> ParseTunerList(std::string_view bytes, const std::string& name);

// Whether any entry has a frequency or a program number: the tuner's
// firmware knew ?tuning.
bool HasTuningData(const std::vector<TunerEntry>& entries);

// The entries as SiliconDust records, slot 0 the placeholder: Modulation,
// Frequency, PhyProg "RF-ProgramNumber", GuideNumber, GuideName, and empty
// Resolution and Aspect, which the list does not give. RF comes from `map`
// when it is not empty (the map given, or the tuner's), else from the
// entry's modulation; a frequency in no map gives an empty RF and counts in
// `no_rf`. An ATSC 3.0 entry notes the first ATSC 1.0 entry of the same
// station: the same guide number, else the same call sign before any "-".
std::vector<SiliconDustData> TunerPrograms(const std::vector<TunerEntry>& entries, std::string_view map, int& no_rf);

// Whether the first bytes of a file are a channel list with tuning data or
// the vendor's channel file: a JSON array whose entries have "GuideNumber"
// and a "Frequency" or "ProgramNumber"; or XML with <Program> elements that
// have <Frequency> and <ProgramNumber> and no <PhysicalChannel> (the older
// tool's scan has one).
bool LooksLikeTunerList(std::string_view head);
// The same, for the vendor's channel file alone: no <GuideName>, but <Name>.
bool LooksLikeVendorChannelFile(std::string_view head);

// Reads such a file into the SiliconDust list, RF by ChosenChannelMap or the
// modulation; false, changing nothing, when no file of that name exists or
// it is not one. The vendor's channel file goes to its own format's loader.
bool TryLoadTunerList(const std::string& name);
bool TryLoadVendorChannelFile(const std::string& name);

// Replaces the SiliconDust list with the programs of a list's bytes, as
// TunerPrograms makes them, noting those in no map; `name` names the list
// in errors.
void LoadTunerListBytes(std::string_view bytes, const std::string& name, std::string_view map);

// A channel list is bounded: a tuner has a few hundred channels.
inline constexpr std::size_t kTunerListLimit = 16u << 20;

}  // namespace chanxref
