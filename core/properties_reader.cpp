// Sage.properties lines are key=value with "/"-separated keys. Every "/" of
// the line separates segments, also one after the "=", and the value is the
// text after the first "=" of the last segment. A key is never compared as a
// whole: at each level one segment is looked up by its first position in a
// fixed name list, so a leading part of a name selects that name's branch.
// A line without the segment its branch reads is ignored at that level.
//
// Tables grow with the provider and data source lists, the devices and the
// segments of a line, so a large configuration loses nothing.

#include <array>

#include "core/input_file.h"
#include "core/readers.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {
namespace {

// The key of the line last split (the line up to its value), kept as a copy
// so that its segments stay valid after the line is gone. The first
// segments, which the recognition reads, are found at the split; a later one
// is found again when asked for, so that a line of a million "/" costs no
// more memory than its own bytes. Slots past last_part are always empty.
constexpr int kFoundParts = 11;
std::string split_key;
std::array<std::string_view, kFoundParts> key_parts;
int last_part = -1;
std::size_t last_start = 0;  // where the last segment begins in split_key

void ClearKeyParts() {
  split_key.clear();
  key_parts.fill({});
  last_part = -1;
  last_start = 0;
}

constexpr std::string_view kLevel1 = "ChannelSxxx/epg/epg_data_sources/mmc/";
constexpr std::string_view kProviderKeys =
    "channel_lineups/lineup_overrides/lineup_physical_overrides/service_levels/";
constexpr std::string_view kDataSourceKeys =
    "applied_service_level/epg_name/provider_id/unavailable_stations";
constexpr std::string_view kDeviceKeys = "provider_id/tuning_mode/tuning_plugin";
constexpr std::string_view kEncoderKeys =
    "encoder_merit/video_capture_device_name/video_capture_device_num";

struct LoadState {
  std::string current_encoder;
  int first_encoder_device = 1;
  bool input_in_use = false;
};

void SetTable(std::vector<std::string>& table, int position, std::string_view value) {
  if (static_cast<std::size_t>(position) >= table.size()) table.resize(static_cast<std::size_t>(position) + 1);
  table[static_cast<std::size_t>(position)] = value;
}

void ProviderKey(std::string_view value) {
  if (last_part < 2) return;
  const std::int64_t branch = Pos(key_parts[1], kProviderKeys);
  if (branch != 1 && branch != 17 && branch != 34 && branch != 60) return;
  const int i = ProviderList.FindOrAppend(key_parts[2]);
  for (auto* table : {&Lineups, &LineupOverrides, &PhysicalOverrides}) {
    if (static_cast<std::size_t>(i) >= table->size()) table->resize(static_cast<std::size_t>(i) + 1);
  }
  if (branch == 1) SetTable(Lineups, i, value);
  if (branch == 17) SetTable(LineupOverrides, i, value);
  if (branch == 34) SetTable(PhysicalOverrides, i, value);
}

void DataSourceKey(std::string_view value) {
  if (last_part < 2) return;
  const std::int64_t branch = Pos(key_parts[2], kDataSourceKeys);
  if (branch != 1 && branch != 23 && branch != 32 && branch != 44) return;
  const int i = DataSourceList.FindOrAppend(key_parts[1]);
  for (auto* table : {&AppliedServiceLevels, &EpgNames, &DsProviderIds, &UnavailableStations}) {
    if (static_cast<std::size_t>(i) >= table->size()) table->resize(static_cast<std::size_t>(i) + 1);
  }
  if (branch == 1) SetTable(AppliedServiceLevels, i, value);
  if (branch == 23) SetTable(EpgNames, i, value);
  if (branch == 32) SetTable(DsProviderIds, i, value);
  if (branch == 44) SetTable(UnavailableStations, i, value);
}

CaptureDevice& LatestDevice() { return Devices[static_cast<std::size_t>(DeviceCount)]; }

void EncoderKey(std::string_view value, LoadState& load) {
  if (last_part < 2 || key_parts[1] != "encoders/") return;
  if (key_parts[2] != load.current_encoder) {
    load.first_encoder_device = DeviceCount + 1;
    load.current_encoder = key_parts[2];
  }
  if (last_part == 5) {
    const std::int64_t branch = Pos(key_parts[5], kDeviceKeys);
    if (branch == 1) {
      load.input_in_use = value != "0";
      if (load.input_in_use) {
        ++DeviceCount;
        if (static_cast<std::size_t>(DeviceCount) >= Devices.size()) Devices.resize(Devices.size() * 2);
        LatestDevice().ProviderId = value;
      }
    } else if (branch == 13 && load.input_in_use) {
      LatestDevice().TuningMode = value;
    } else if (branch == 25 && load.input_in_use) {
      LatestDevice().TuningPlugin = value;
    }
    return;
  }
  if (last_part < 3) return;
  const std::int64_t branch = Pos(key_parts[3], kEncoderKeys);
  std::string CaptureDevice::*field = nullptr;
  if (branch == 1) field = &CaptureDevice::EncoderMerit;
  if (branch == 15) field = &CaptureDevice::DeviceName;
  if (branch == 41) field = &CaptureDevice::DeviceNum;
  if (field == nullptr) return;
  for (int d = load.first_encoder_device; d <= DeviceCount; ++d) {
    Devices[static_cast<std::size_t>(d)].*field = value;
  }
}

void RecognizeLine(std::string_view value, LoadState& load) {
  switch (Pos(key_parts[0], kLevel1)) {
    case 13: ProviderKey(value); break;
    case 17: DataSourceKey(value); break;
    case 34: EncoderKey(value, load); break;
    default: break;
  }
}

void ResetProperties() {
  DeviceCount = 0;
  Devices.assign(2, CaptureDevice{});
  for (auto* table : {&Lineups, &LineupOverrides, &PhysicalOverrides, &AppliedServiceLevels,
                      &EpgNames, &DsProviderIds, &UnavailableStations}) {
    table->clear();
  }
  ClearKeyParts();
  ProviderList.Clear();
  DataSourceList.Clear();
}

}  // namespace

std::string_view SplitPropertyLine(std::string_view line) {
  ClearKeyParts();
  std::size_t start = 0;
  for (std::size_t slash = line.find('/'); slash != std::string_view::npos; slash = line.find('/', start)) {
    ++last_part;
    start = slash + 1;
  }
  const std::string_view rest = line.substr(start);
  const std::size_t equals = rest.find('=');
  split_key.assign(line.substr(0, equals == std::string_view::npos ? start : start + equals));
  const std::string_view key = split_key;
  std::size_t from = 0;
  for (int i = 0; i <= last_part && i < kFoundParts; ++i) {
    const std::size_t slash = key.find('/', from);
    key_parts[static_cast<std::size_t>(i)] = key.substr(from, slash + 1 - from);
    from = slash + 1;
  }
  ++last_part;
  last_start = start;
  if (last_part < kFoundParts) key_parts[static_cast<std::size_t>(last_part)] = key.substr(start);
  return equals == std::string_view::npos ? rest : rest.substr(equals + 1);
}

int LastPart() { return last_part; }

std::string_view KeyPart(int slot) {
  if (slot < 0 || slot > last_part) return {};
  if (slot < kFoundParts) return key_parts[static_cast<std::size_t>(slot)];
  const std::string_view key = split_key;
  if (slot == last_part) return key.substr(last_start);
  std::size_t from = 0;
  for (int i = 0; i < slot; ++i) from = key.find('/', from) + 1;
  return key.substr(from, key.find('/', from) + 1 - from);
}

bool LoadSageProperties(const std::string& name) {
  if (!FileExists(name)) return false;
  ResetProperties();
  LoadState load;
  OpenInputFile(name);
  try {
    while (!AtEnd()) {
      const std::string_view line = NextLine();
      if (line.empty() || line[0] == '#') continue;
      const std::string_view value = SplitPropertyLine(line);
      RecognizeLine(value, load);
    }
    for (int i = 0; i < DataSourceList.Count(); ++i) {
      const std::string& entry = DataSourceList.Entry(i);
      DataSourceList.Replace(i, std::string_view(entry).substr(0, entry.size() - 1));
    }
  } catch (...) {
    FinishInputFile();
    throw;
  }
  FinishInputFile();
  return true;
}

}  // namespace chanxref
