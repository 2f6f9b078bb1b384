#pragma once
// Program-wide state: everything the readers load and the views read. It
// lives from start-up to shut-down, one instance of each item, and has one
// reset (ResetState) that brings it back to its start-up values.

#include <string>
#include <string_view>
#include <vector>

#include "core/name_list.h"
#include "core/records.h"

namespace chanxref {

// Record lists: slot 0 is the placeholder record, slots 1..count the records.
extern std::vector<Zap2ItData> Zap2ItList;
extern std::vector<SiliconDustData> SiliconDustList;
extern std::vector<SageScanData> SageScanList;
extern int Zap2ItCount;
extern int SiliconDustCount;
extern int SageScanCount;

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
// Devices 1..DeviceCount; slot 0 is unused and slot 1 always exists.
extern std::vector<CaptureDevice> Devices;
extern int DeviceCount;

// Slot `position` of a table, or the empty text past its end.
const std::string& TableEntry(const std::vector<std::string>& table, int position);
// Device `number`, or an empty device past the last slot.
const CaptureDevice& Device(int number);
// The position of the first data source (0..data_source_count-1) whose
// provider id equals `provider_id` byte for byte, or -1.
int DataSourceOfProvider(std::string_view provider_id, int data_source_count);

// What the last load of each file slot (by tag: Zap2It, SiliconDust, Sage
// scan, properties) did, for the load summary.
enum class FileFormat { Zap2ItPage, Xmltv, SiliconDustScan, ScanLog, SageScan, SageProperties };
struct SlotLoad {
  std::string name;       // the file named; empty before the slot's first load
  bool read = false;      // a file of that name was read
  std::string missing_reason;  // else the system's text for why there was none
  FileFormat format = FileFormat::Zap2ItPage;  // what it was read as
  std::vector<std::string> passed_over;  // other "*.frq" entries start-up did not take
};
extern SlotLoad SlotLoads[4];

// The lineup's station list and the chosen sort column (-1 for none).
extern NameList StationList;
extern int SortColumn;

// Empties every list, table and flag, and detaches the lists' observers;
// tables that pin the record lists keep them.
void ResetState();

}  // namespace chanxref
