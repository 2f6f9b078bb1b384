#pragma once
// How Sage names what it keeps, and how chanxref names it back to the user:
// a data source by its EPG name and key, a capture device's scan file, and
// the files Sage itself keeps in its program folder beside the tuners'
// scans. Names are bytes as loaded (Windows-1252); file names are compared
// ignoring the case of letters, as on the Windows servers Sage runs on.

#include <string>
#include <string_view>

#include "core/state/records.h"

namespace chanxref {

// The data source at position `position` of DataSourceList as the user knows
// it: its EPG name with its key after it, "Schedules Direct: Buffalo (1042)";
// the key alone when the EPG name is empty or the key itself.
std::string DataSourceName(int position);

// A provider id, with the name of the first data source that serves it, of
// the first `data_source_count` data sources: "100472 (Cable (1042))".
std::string ProviderWithDataSource(std::string_view provider_id, int data_source_count);

// What a ".frq" file is, by its name: a tuner's scan, or one of the files
// Sage keeps in its program folder, "Predefined*.frq" (a channel table Sage
// ships) and "QAMScan-*.frq" (a cache of a cable scan's frequencies).
enum class SageFrqKind { TunerScan, ChannelTable, QamCache };
// `name` may carry a folder.
SageFrqKind FrqKind(std::string_view name);
// "Sage's channel table", "Sage's QAM cache"; empty for a tuner's scan.
std::string_view FrqKindName(SageFrqKind kind);

// The name of a file without its folder.
std::string_view FileBaseName(std::string_view name);

// The start of the names Sage gives a device's scans,
// "<capture device name>-<device number>-", with each of \ / : ? . * < > |
// in the device name replaced by "-".
std::string FrqNamePrefix(const CaptureDevice& device);

// The device (1..DeviceCount) whose scans are named like `name` (which may
// carry a folder): the one with the longest name prefix it starts with,
// ignoring case, the first of equals; 0 when none.
int DeviceOfFrq(std::string_view name);

}  // namespace chanxref
