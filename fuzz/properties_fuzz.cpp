// LoadSageProperties and SplitPropertyLine on any bytes, checked against the
// plain model of the reader: providers, data sources, their tables, the
// physical lineups, the unavailable channel numbers, the switch that strips
// tune strings and the devices, every value with its escapes decoded; the name lists' hashed finds against their entries; and the same
// result after a reload over an earlier, larger configuration.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/reading/input_file.h"
#include "core/reading/readers.h"
#include "core/state/state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reference.h"

namespace {

using namespace chanxref;

// Both files are made once per process, through the static in the entry point, and the prior
// file's content is written then.
struct Files {
  fuzz::TempFile file{"properties"};
  fuzz::TempFile prior{"properties-prior"};
  // More providers, data sources and devices than the fixed sizes the
  // tables once had, so every table of the fuzzed load replaces a grown one.
  Files() {
    std::string text = "# prior\r\n";
    for (int i = 0; i < 30; ++i) {
      const std::string n = std::to_string(i);
      // Each round adds provider Pn with a lineup and an override, data source Sn pointing at it,
      // and encoder n whose input 1/0 is used and whose device name is set. The prior load
      // therefore leaves 30 providers, 30 data sources and 30 devices.
      text += "epg/channel_lineups/P" + n + "=1" + n + ",2;\r\nepg/lineup_overrides/P" + n + "=x\r\n";
      text += "epg_data_sources/S" + n + "/epg_name=E" + n + "\r\nepg_data_sources/S" + n + "/provider_id=P" + n + "\r\n";
      text += "mmc/encoders/" + n + "/1/0/provider_id=P" + n + "\r\nmmc/encoders/" + n + "/1/0/tuning_mode=Cable\r\n";
      text += "mmc/encoders/" + n + "/video_capture_device_name=D" + n + "\r\n";
    }
    prior.Write(text);
  }
};

// A table may have fewer slots than its list has entries but not more. Every position up to
// `entries` is compared through TableEntry, so positions past the table's end are compared too.
void CheckTable(const std::vector<std::string>& table, const std::vector<std::string>& expected, int entries,
                const char* name) {
  FUZZ_CHECK(table.size() <= static_cast<std::size_t>(entries),
             std::string(name) + " has more slots than its list has entries");
  for (int i = 0; i < entries; ++i) {
    FUZZ_CHECK(TableEntry(table, i) == expected[static_cast<std::size_t>(i)],
               std::string(name) + " slot " + std::to_string(i) + " is " + fuzz::Quote(TableEntry(table, i)) +
                   ", expected " + fuzz::Quote(expected[static_cast<std::size_t>(i)]));
  }
}

// Count and order must match the model, and the hashed Find must give back each entry's own index.
void CheckNames(const NameList& list, const std::vector<std::string>& expected, const char* name) {
  FUZZ_CHECK(list.Count() == static_cast<int>(expected.size()),
             std::string(name) + " has " + std::to_string(list.Count()) + " entries, expected " +
                 std::to_string(expected.size()));
  for (int i = 0; i < list.Count(); ++i) {
    FUZZ_CHECK(list.Entry(i) == expected[static_cast<std::size_t>(i)],
               std::string(name) + " entry " + std::to_string(i) + " is " + fuzz::Quote(list.Entry(i)) +
                   ", expected " + fuzz::Quote(expected[static_cast<std::size_t>(i)]));
    // Entries are distinct ignoring case, so each is found at its own place.
    FUZZ_CHECK(list.Find(list.Entry(i)) == i, std::string(name) + " does not find its entry " + std::to_string(i));
  }
}

// Tables are sized by the real list's count, which CheckNames has just shown to equal the model's.
// Devices are compared 1-based against the model's 0-based list.
void CheckState(const ref::Properties& expected) {
  CheckNames(ProviderList, expected.providers, "ProviderList");
  const int providers = ProviderList.Count();
  CheckTable(Lineups, expected.lineups, providers, "Lineups");
  CheckTable(LineupOverrides, expected.overrides, providers, "LineupOverrides");
  CheckTable(PhysicalOverrides, expected.physical, providers, "PhysicalOverrides");
  CheckNames(PhysicalLineups.Names(), expected.physical_providers, "PhysicalLineups");
  for (std::size_t i = 0; i < expected.physical_providers.size(); ++i) {
    // Physical lineups are looked up by provider name, not by position.
    FUZZ_CHECK(PhysicalLineups.Of(expected.physical_providers[i]) == expected.physical_lineups[i],
               "physical lineup " + std::to_string(i) + " is " +
                   fuzz::Quote(PhysicalLineups.Of(expected.physical_providers[i])));
  }
  CheckNames(UnavailableChannelNums.Names(), expected.number_sources, "UnavailableChannelNums");
  for (std::size_t i = 0; i < expected.number_sources.size(); ++i) {
    FUZZ_CHECK(UnavailableChannelNums.Of(expected.number_sources[i]) == expected.unavailable_numbers[i],
               "unavailable channel numbers " + std::to_string(i));
  }
  FUZZ_CHECK(RemoveNonNumericChannelChars == expected.numeric_only, "remove_non_numeric_characters");
  CheckNames(DataSourceList, expected.sources, "DataSourceList");
  const int sources = DataSourceList.Count();
  CheckTable(AppliedServiceLevels, expected.service_levels, sources, "AppliedServiceLevels");
  CheckTable(EpgNames, expected.epg_names, sources, "EpgNames");
  CheckTable(DsProviderIds, expected.source_providers, sources, "DsProviderIds");
  CheckTable(UnavailableStations, expected.unavailable, sources, "UnavailableStations");
  FUZZ_CHECK(DeviceCount == static_cast<int>(expected.devices.size()),
             "DeviceCount " + std::to_string(DeviceCount) + ", expected " + std::to_string(expected.devices.size()));
  // Devices needs at least two slots and one slot past the last device. That slot, and Device(1)
  // when there are no devices, must equal an empty CaptureDevice.
  FUZZ_CHECK(Devices.size() >= 2 && Devices.size() > static_cast<std::size_t>(DeviceCount),
             "Devices has too few slots");
  for (int n = 1; n <= DeviceCount; ++n) {
    FUZZ_CHECK(Device(n) == expected.devices[static_cast<std::size_t>(n - 1)],
               "device " + std::to_string(n) + " is " + fuzz::Quote(Dump(Device(n))) + ", expected " +
                   fuzz::Quote(Dump(expected.devices[static_cast<std::size_t>(n - 1)])));
  }
  FUZZ_CHECK(Device(DeviceCount + 1) == CaptureDevice{}, "the slot after the last device is not empty");
  FUZZ_CHECK(Device(1) == (DeviceCount > 0 ? expected.devices[0] : CaptureDevice{}), "device 1");
  // Each load must close the shared input file, whether it succeeded or failed.
  FUZZ_CHECK(!InputFileOpen(), "the input file was left open");
}

// The real splitter returns the value and leaves the key's parts for KeyPart and LastPart. At most
// 11 parts are compared with the model, and positions before the first part and after the last
// must be empty.
void CheckSplit(std::string_view line) {
  const ref::PropertySplit expected = ref::SplitProperty(line);
  const std::string_view value = SplitPropertyLine(line);
  FUZZ_CHECK(value == expected.value, "value of " + fuzz::Quote(line) + " is " + fuzz::Quote(value));
  FUZZ_CHECK(LastPart() == static_cast<int>(expected.parts.size()) - 1, "LastPart of " + fuzz::Quote(line));
  for (std::size_t i = 0; i < expected.parts.size() && i < 11; ++i) {
    FUZZ_CHECK(KeyPart(static_cast<int>(i)) == expected.parts[i],
               "segment " + std::to_string(i) + " of " + fuzz::Quote(line) + " is " +
                   fuzz::Quote(KeyPart(static_cast<int>(i))));
  }
  FUZZ_CHECK(KeyPart(LastPart() + 1).empty() && KeyPart(-1).empty(), "a segment past the line's last");
}

}  // namespace

// One input goes through three loads. First the fuzzed file into reset state; then a missing name,
// which must fail and leave the state as it was; then the prior file and the fuzzed file again,
// whose result must equal the first even though every table had grown. After that each model line,
// and the raw input as a single line, are split.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Files files;
  // The model reads the same, possibly padded, bytes that are written to the file.
  const std::string bytes =
      fuzz::MaybeAcrossBufferBoundary(std::string_view(reinterpret_cast<const char*>(data), size));
  const ref::Properties expected = ref::ReadProperties(bytes);

  files.file.Write(bytes);
  ResetState();
  FUZZ_CHECK(LoadSageProperties(files.file.Name()), "an existing file gave false");
  CheckState(expected);
  FUZZ_CHECK(!LoadSageProperties(fuzz::MissingName()), "a missing file gave true");
  CheckState(expected);
  FUZZ_CHECK(LoadSageProperties(files.prior.Name()), "the prior file gave false");
  FUZZ_CHECK(LoadSageProperties(files.file.Name()), "the second load gave false");
  CheckState(expected);

  for (const std::string& line : ref::Lines(bytes)) CheckSplit(line);
  // The raw input is split unpadded and not broken into lines, so line ends and 0x1A bytes reach
  // the splitter too.
  CheckSplit(std::string_view(reinterpret_cast<const char*>(data), size));
  // Reset again so that no state carries into the next input.
  ResetState();
  return 0;
}
