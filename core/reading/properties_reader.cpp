// Sage.properties lines are key=value with "/"-separated keys. The key ends
// at the line's first "=" that no backslash escapes, and only the key is
// split into segments: a value may hold any character ("ATSC/QAM"). A key is
// never compared as a whole: at each level one segment is looked up by its
// first position in a fixed name list, so a leading part of a name selects
// that name's branch. A line without the segment its branch reads is
// ignored at that level.
//
// Values, provider ids and data source names are stored with Java's
// escapes decoded (core/reading/property_escapes.h), as Sage reads them; the
// segments are split and recognised as they stand. Three keys beyond the
// panels' are kept apart, for what Sage tunes: a provider's physical lineup,
// a data source's unavailable channel numbers and the switch that makes
// Sage strip tune strings to their digits.
//
// Capture devices are gathered by their encoder and input keys wherever
// those stand in the file, and made when the whole file is read: one device
// per input with a guide provider, in the order of the lines that gave
// those providers, and one per encoder none of whose inputs has one (a
// network encoder), at its first key.
//
// Tables grow with the provider and data source lists, the devices and the
// segments of a line, so a large configuration loses nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "core/reading/input_file.h"
#include "core/text/name_list.h"
#include "core/reading/property_escapes.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "core/text/text.h"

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

// The name lists of the levels, and the branches they select: a segment
// selects the branch of the name whose first position it shares.
constexpr std::string_view kLevel1 = "ChannelSxxx/epg/epg_data_sources/mmc/";
enum Level1Branch : std::int64_t {
  kProviderKey = FixedPos("epg/", kLevel1),
  kDataSourceKey = FixedPos("epg_data_sources/", kLevel1),
  kEncoderKey = FixedPos("mmc/", kLevel1),
};

// The physical lineup comes last, so every segment selects what it selected
// before the list had it.
constexpr std::string_view kProviderKeys =
    "channel_lineups/lineup_overrides/lineup_physical_overrides/service_levels/physical_channel_lineups/";
enum ProviderBranch : std::int64_t {
  kChannelLineups = FixedPos("channel_lineups/", kProviderKeys),
  kLineupOverrides = FixedPos("lineup_overrides/", kProviderKeys),
  kLineupPhysicalOverrides = FixedPos("lineup_physical_overrides/", kProviderKeys),
  kServiceLevels = FixedPos("service_levels/", kProviderKeys),
  kPhysicalChannelLineups = FixedPos("physical_channel_lineups/", kProviderKeys),
};

constexpr std::string_view kDataSourceKeys =
    "applied_service_level/epg_name/provider_id/unavailable_stations";
enum DataSourceBranch : std::int64_t {
  kAppliedServiceLevel = FixedPos("applied_service_level", kDataSourceKeys),
  kEpgName = FixedPos("epg_name", kDataSourceKeys),
  kDataSourceProviderId = FixedPos("provider_id", kDataSourceKeys),
  kUnavailableStations = FixedPos("unavailable_stations", kDataSourceKeys),
};

constexpr std::string_view kDeviceKeys = "provider_id/tuning_mode/tuning_plugin";
enum DeviceBranch : std::int64_t {
  kDeviceProviderId = FixedPos("provider_id", kDeviceKeys),
  kTuningMode = FixedPos("tuning_mode", kDeviceKeys),
  kTuningPlugin = FixedPos("tuning_plugin", kDeviceKeys),
};

constexpr std::string_view kEncoderKeys =
    "encoder_merit/video_capture_device_name/video_capture_device_num";
enum EncoderBranch : std::int64_t {
  kEncoderMerit = FixedPos("encoder_merit", kEncoderKeys),
  kVideoCaptureDeviceName = FixedPos("video_capture_device_name", kEncoderKeys),
  kVideoCaptureDeviceNum = FixedPos("video_capture_device_num", kEncoderKeys),
};

// An input's keys, "mmc/encoders/E/T/N/...".
struct InputKeys {
  std::string provider;
  bool used = false;      // its last provider_id line's value is not "0"
  std::size_t order = 0;  // that line
  std::string tuning_mode, tuning_plugin;
};

// An encoder's keys, "mmc/encoders/E/...", and its inputs in the order of
// their first keys.
struct EncoderKeys {
  std::string id;
  std::size_t order = 0;  // its first key's line
  std::string merit, name, num;
  std::vector<std::pair<std::string, InputKeys>> inputs;
  InputKeys& Input(std::string_view input) {
    for (auto& [name, keys] : inputs) {
      if (name == input) return keys;
    }
    return inputs.emplace_back(std::string(input), InputKeys{}).second;
  }
};

struct LoadState {
  std::size_t line = 0;  // of the line being recognised
  std::vector<EncoderKeys> encoders;
  std::map<std::string, std::size_t, std::less<>> encoder_at;  // id to its entry
  EncoderKeys& Encoder(std::string_view id) {
    const auto found = encoder_at.find(id);
    if (found != encoder_at.end()) return encoders[found->second];
    encoder_at.emplace(std::string(id), encoders.size());
    EncoderKeys& keys = encoders.emplace_back();
    keys.id = id;
    keys.order = line;
    return keys;
  }
};

void SetTable(std::vector<std::string>& table, int position, std::string_view value) {
  if (static_cast<std::size_t>(position) >= table.size()) table.resize(static_cast<std::size_t>(position) + 1);
  table[static_cast<std::size_t>(position)] = value;
}

void ProviderKey(std::string_view value) {
  if (last_part < 2) return;
  std::vector<std::string>* table = nullptr;
  std::string provider_storage;
  const std::string_view provider = DecodedPropertyText(key_parts[2], provider_storage);
  switch (Pos(key_parts[1], kProviderKeys)) {
    case kChannelLineups: table = &Lineups; break;
    case kLineupOverrides: table = &LineupOverrides; break;
    case kLineupPhysicalOverrides: table = &PhysicalOverrides; break;
    case kServiceLevels: break;  // registers the provider, stores nothing
    case kPhysicalChannelLineups:
      // Kept apart: a provider that only this key names is no provider of
      // the lists.
      PhysicalLineups.Set(provider, value);
      return;
    default: return;
  }
  const int i = ProviderList.FindOrAppend(provider);
  for (auto* each : {&Lineups, &LineupOverrides, &PhysicalOverrides}) {
    if (static_cast<std::size_t>(i) >= each->size()) each->resize(static_cast<std::size_t>(i) + 1);
  }
  if (table != nullptr) SetTable(*table, i, value);
}

void DataSourceKey(std::string_view value) {
  if (last_part < 2) return;
  std::vector<std::string>* table = nullptr;
  switch (Pos(key_parts[2], kDataSourceKeys)) {
    case kAppliedServiceLevel: table = &AppliedServiceLevels; break;
    case kEpgName: table = &EpgNames; break;
    case kDataSourceProviderId: table = &DsProviderIds; break;
    case kUnavailableStations: table = &UnavailableStations; break;
    default:
      // Not one of the panel's tables: kept by the data source's name, and
      // registers nothing.
      if (last_part == 2 && key_parts[2] == "unavailable_channel_nums") {
        std::string name_storage;
        const std::string_view name = DecodedPropertyText(key_parts[1], name_storage);
        UnavailableChannelNums.Set(name.substr(0, name.size() - 1), value);
      }
      return;
  }
  std::string name_storage;
  const int i = DataSourceList.FindOrAppend(DecodedPropertyText(key_parts[1], name_storage));
  for (auto* each : {&AppliedServiceLevels, &EpgNames, &DsProviderIds, &UnavailableStations}) {
    if (static_cast<std::size_t>(i) >= each->size()) each->resize(static_cast<std::size_t>(i) + 1);
  }
  SetTable(*table, i, value);
}

void DeviceKey(std::string_view value, EncoderKeys& encoder, std::size_t line) {
  // The input is its crossbar type and index, without their last "/".
  const std::string_view type = key_parts[3];
  std::string input(type);
  input += key_parts[4].substr(0, key_parts[4].size() - 1);
  InputKeys& keys = encoder.Input(input);
  switch (Pos(key_parts[5], kDeviceKeys)) {
    case kDeviceProviderId:
      keys.provider = value;
      keys.used = value != "0";
      keys.order = line;
      break;
    case kTuningMode: keys.tuning_mode = value; break;
    case kTuningPlugin: keys.tuning_plugin = value; break;
    default: break;
  }
}

void EncoderLevelKey(std::string_view value, EncoderKeys& encoder) {
  switch (Pos(key_parts[3], kEncoderKeys)) {
    case kEncoderMerit: encoder.merit = value; break;
    case kVideoCaptureDeviceName: encoder.name = value; break;
    case kVideoCaptureDeviceNum: encoder.num = value; break;
    default: break;
  }
}

void EncoderKey(std::string_view value, LoadState& load) {
  if (last_part < 3 || key_parts[1] != "encoders/") return;
  const std::string_view id = key_parts[2].substr(0, key_parts[2].size() - 1);
  EncoderKeys& encoder = load.Encoder(id);
  if (last_part == 5) {
    DeviceKey(value, encoder, load.line);
  } else {
    EncoderLevelKey(value, encoder);
  }
}

// The devices of the encoders gathered, in the order of their lines.
void MakeDevices(const LoadState& load) {
  std::vector<std::pair<std::size_t, CaptureDevice>> made;
  for (const EncoderKeys& encoder : load.encoders) {
    CaptureDevice device;
    device.EncoderMerit = encoder.merit;
    device.DeviceName = encoder.name;
    device.DeviceNum = encoder.num;
    device.Encoder = encoder.id;
    bool any = false;
    for (const auto& [input, keys] : encoder.inputs) {
      if (!keys.used) continue;
      any = true;
      CaptureDevice used = device;
      used.ProviderId = keys.provider;
      used.TuningMode = keys.tuning_mode;
      used.TuningPlugin = keys.tuning_plugin;
      used.Input = input;
      made.emplace_back(keys.order, std::move(used));
    }
    if (!any) {
      device.HasProvider = false;
      made.emplace_back(encoder.order, std::move(device));
    }
  }
  std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  DeviceCount = static_cast<int>(made.size());
  // Slot 0 is unused, and one empty slot follows the last device.
  Devices.assign(made.size() + 2, CaptureDevice{});
  for (std::size_t d = 0; d < made.size(); ++d) Devices[d + 1] = std::move(made[d].second);
}

void RecognizeLine(std::string_view raw_value, LoadState& load) {
  std::string value_storage;
  const std::string_view value = DecodedPropertyText(raw_value, value_storage);
  switch (Pos(key_parts[0], kLevel1)) {
    case kProviderKey: ProviderKey(value); break;
    case kDataSourceKey: DataSourceKey(value); break;
    case kEncoderKey:
      if (last_part == 1 && key_parts[1] == "remove_non_numeric_characters_from_channel_change_strings") {
        RemoveNonNumericChannelChars = SameTextIgnoreCase(value, "true");
      } else {
        EncoderKey(value, load);
      }
      break;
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
  PhysicalLineups.Clear();
  UnavailableChannelNums.Clear();
  RemoveNonNumericChannelChars = false;
  ClearKeyParts();
  ProviderList.Clear();
  DataSourceList.Clear();
}

}  // namespace

std::string_view SplitPropertyLine(std::string_view line) {
  ClearKeyParts();
  const std::size_t equals = PropertyKeyEnd(line);
  // Without a "=" every "/" of the line separates segments, the last segment
  // is empty and the value is the text after the last "/".
  const std::string_view key = equals == std::string_view::npos ? line : line.substr(0, equals);
  std::size_t start = 0;
  for (std::size_t slash = key.find('/'); slash != std::string_view::npos; slash = key.find('/', start)) {
    ++last_part;
    start = slash + 1;
  }
  split_key.assign(equals == std::string_view::npos ? key.substr(0, start) : key);
  const std::string_view kept = split_key;
  std::size_t from = 0;
  for (int i = 0; i <= last_part && i < kFoundParts; ++i) {
    const std::size_t slash = kept.find('/', from);
    key_parts[static_cast<std::size_t>(i)] = kept.substr(from, slash + 1 - from);
    from = slash + 1;
  }
  ++last_part;
  last_start = start;
  if (last_part < kFoundParts) key_parts[static_cast<std::size_t>(last_part)] = kept.substr(start);
  return equals == std::string_view::npos ? line.substr(start) : line.substr(equals + 1);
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
      ++load.line;
      RecognizeLine(value, load);
    }
    MakeDevices(load);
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
