#pragma once
// Program-wide state: everything the readers load and the views read. It
// lives from start-up to shut-down, one instance of each item, and has one
// reset (ResetState) that brings it back to its start-up values.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/name_list.h"
#include "core/state/record_list.h"
#include "core/state/records.h"

namespace chanxref {

// Record lists: slot 0 is the placeholder record, slots 1..count the
// records. They change only through their RecordList
// (core/state/record_list.h); the counts are theirs.
extern RecordList<Zap2ItData> Zap2ItList;
extern RecordList<SiliconDustData> SiliconDustList;
extern RecordList<SageScanData> SageScanList;
extern const int& Zap2ItCount;
extern const int& SiliconDustCount;
extern const int& SageScanCount;

// Every line of the loaded .frq that Sage reads as a channel, in file order
// (a record's SageLine is its place here), and whether the scan's TYPE is a
// cable one (QAM or DVB-C): what the tuner searches a tune string in. The
// Sage scan reader publishes both with the scan's records.
extern RecordList<SageChannel> SageChannels;
extern bool SageScanCable;

// Set by the caller of each reader from its result; readers never set them.
extern bool Zap2ItLoaded;
extern bool SiliconDustLoaded;
extern bool SageScanLoaded;
extern bool SagePropertiesLoaded;

// The line last read from the input file, or what a reader has cut it to.
extern std::string CurrentLine;

// Sage properties: providers and data sources (their positions index the
// tables), and the capture devices. The tables grow with their lists.
extern NameList ProviderList;
extern NameList DataSourceList;
extern std::vector<std::string> Lineups;
extern std::vector<std::string> LineupOverrides;
extern std::vector<std::string> PhysicalOverrides;
extern std::vector<std::string> AppliedServiceLevels;
extern std::vector<std::string> EpgNames;
extern std::vector<std::string> DsProviderIds;
extern std::vector<std::string> UnavailableStations;
// Texts by a name found ignoring case in a list of their own, which no
// drop-down shows: names that only these keys give register nothing else.
class KeyedTexts {
 public:
  int Count() const { return names_.Count(); }
  const NameList& Names() const { return names_; }
  // The text of `name`; the empty text for a name never set.
  const std::string& Of(std::string_view name) const;
  // Sets the text of `name`, appending the name when it is new.
  void Set(std::string_view name, std::string_view text);
  void Clear();

 private:
  NameList names_;
  std::vector<std::string> texts_;
};
// The physical lineup ("epg/physical_channel_lineups/P") by provider id,
// and a data source's "unavailable_channel_nums" by its name.
extern KeyedTexts PhysicalLineups;
extern KeyedTexts UnavailableChannelNums;
// "mmc/remove_non_numeric_characters_from_channel_change_strings" is "true"
// (ignoring case): Sage strips a tune string to its digits, "." and "-".
extern bool RemoveNonNumericChannelChars;
// Devices 1..DeviceCount; slot 0 is unused and slot 1 always exists.
extern std::vector<CaptureDevice> Devices;
extern int DeviceCount;

// Slot `position` of a table, or the empty text past its end.
const std::string& TableEntry(const std::vector<std::string>& table, int position);
// Device `number`, or an empty device past the last slot.
const CaptureDevice& Device(int number);
// How many of devices 1..DeviceCount have no guide provider.
int DevicesWithoutProvider();
// The position of the first data source (0..data_source_count-1) whose
// provider id equals `provider_id` byte for byte, or -1.
int DataSourceOfProvider(std::string_view provider_id, int data_source_count);

// What a reader saw besides its records, for the load summary's counts and
// diagnoses. The readers of the files users make today fill it.
struct ReadNotes {
  int channel_ids = 0;   // an XMLTV guide's distinct channel ids
  int repeated_ids = 0;  // of them, those that more than one channel has
  int locked = 0;        // a scan log's LOCK: lines with a modulation other than "none"
  int no_rf = 0;         // a tuner channel list's programs on a frequency in no channel map
  int mc2xml_ids = 0;    // a guide's channels with mc2xml's ids, which carry no station number
  std::vector<std::string> unnamed_ids;  // the ids of a guide's channels without a display-name
};
// The notes of the reader that ran last; LoadSlot starts each load with
// empty notes and keeps those of the format that read the file.
extern ReadNotes LastReadNotes;

// What the last load of each file slot (by tag, core/loading/slot_list.h) did, for
// the load summary.
struct FileFormat;
struct SlotLoad {
  std::string name;       // the file named; empty before the slot's first load
  bool read = false;      // a file of that name was read
  std::string missing_reason;  // else the system's text for why there was none
  const FileFormat* format = nullptr;  // what it was read as, when it was
  std::vector<std::string> passed_over;  // other entries matching the start-up pattern, not taken
  ReadNotes notes;                       // what the reader saw besides its records
};
extern SlotLoad SlotLoads[4];

// The lineup's station list and the chosen sort column (-1 for none).
extern NameList StationList;
extern int SortColumn;

// Empties every list, table and flag, and detaches the lists' observers;
// tables that share the record lists keep their records.
void ResetState();

}  // namespace chanxref
