/*
 * Defines the program-wide state declared in state.h with its start-up values, plus small
 * accessors over it. Lookups by position (TableEntry, Device, KeyedTexts::Of) return a static
 * empty value when out of range instead of failing, so callers may index past a table's end.
 * ResetState puts every item back to the values given here, so a new global needs a matching line
 * there. The Dump functions render records as '|'-separated text, and LinesPane::Text joins a
 * pane's lines.
 */
#include "core/state/state.h"

#include "core/tables/lineup_table.h"
#include "core/tables/text_pane.h"

namespace chanxref {

RecordList<Zap2ItData> Zap2ItList;
RecordList<SiliconDustData> SiliconDustList;
RecordList<SageScanData> SageScanList;
// Each list is defined above its count, so within this file it is constructed before its Count()
// is called here.
const int& Zap2ItCount = Zap2ItList.Count();
const int& SiliconDustCount = SiliconDustList.Count();
const int& SageScanCount = SageScanList.Count();
RecordList<SageChannel> SageChannels;
bool SageScanCable = false;

bool Zap2ItLoaded = false;
bool SiliconDustLoaded = false;
bool SageScanLoaded = false;
bool SagePropertiesLoaded = false;

std::string CurrentLine;

NameList ProviderList;
NameList DataSourceList;
std::vector<std::string> Lineups;
std::vector<std::string> LineupOverrides;
std::vector<std::string> PhysicalOverrides;
std::vector<std::string> AppliedServiceLevels;
std::vector<std::string> EpgNames;
std::vector<std::string> DsProviderIds;
std::vector<std::string> UnavailableStations;
KeyedTexts PhysicalLineups;
KeyedTexts UnavailableChannelNums;
bool RemoveNonNumericChannelChars = false;
// Two slots: 0 unused, and 1 present even with no devices; ResetState restores this shape.
std::vector<CaptureDevice> Devices(2);
int DeviceCount = 0;

ReadNotes LastReadNotes;
SlotLoad SlotLoads[4];

NameList StationList;
int SortColumn = 0;

const std::string& TableEntry(const std::vector<std::string>& table, int position) {
  static const std::string empty;
  // Negative positions, such as a name not found, land here too; the returned reference to the
  // static stays valid for the whole program.
  if (position < 0 || static_cast<std::size_t>(position) >= table.size()) return empty;
  return table[static_cast<std::size_t>(position)];
}

const std::string& KeyedTexts::Of(std::string_view name) const {
  return TableEntry(texts_, names_.Find(name));
}

void KeyedTexts::Set(std::string_view name, std::string_view text) {
  const int position = names_.FindOrAppend(name);
  // Names and texts share positions, so texts_ grows to reach a new position: position 3 with two
  // texts resizes to four, and the skipped slot holds empty text.
  if (static_cast<std::size_t>(position) >= texts_.size()) texts_.resize(static_cast<std::size_t>(position) + 1);
  texts_[static_cast<std::size_t>(position)] = text;
}

void KeyedTexts::Clear() {
  // Both are cleared together so the positions stay aligned.
  names_.Clear();
  texts_.clear();
}

const CaptureDevice& Device(int number) {
  static const CaptureDevice empty;
  // Number 0 also returns the empty device, never slot 0.
  if (number < 1 || static_cast<std::size_t>(number) >= Devices.size()) return empty;
  return Devices[static_cast<std::size_t>(number)];
}

int DevicesWithoutProvider() {
  int count = 0;
  for (int n = 1; n <= DeviceCount; ++n) count += Device(n).HasProvider ? 0 : 1;
  return count;
}

int DataSourceOfProvider(std::string_view provider_id, int data_source_count) {
  for (int d = 0; d < data_source_count; ++d) {
    // Scans only the first data_source_count positions, and any beyond DsProviderIds read as empty
    // text; the comparison is exact, case included.
    if (TableEntry(DsProviderIds, d) == provider_id) return d;
  }
  return -1;
}

void ResetState() {
  Zap2ItList.Clear();
  SiliconDustList.Clear();
  SageScanList.Clear();
  SageChannels.Clear();
  SageScanCable = false;
  Zap2ItLoaded = SiliconDustLoaded = SageScanLoaded = SagePropertiesLoaded = false;
  CurrentLine.clear();
  for (NameList* list : {&ProviderList, &DataSourceList, &StationList}) {
    // Detached before clearing, so the Clear below notifies no observer.
    list->SetObserver(nullptr);
    list->Clear();
  }
  for (auto* table : {&Lineups, &LineupOverrides, &PhysicalOverrides, &AppliedServiceLevels,
                      &EpgNames, &DsProviderIds, &UnavailableStations}) {
    table->clear();
  }
  PhysicalLineups.Clear();
  UnavailableChannelNums.Clear();
  RemoveNonNumericChannelChars = false;
  Devices.assign(2, CaptureDevice{});
  DeviceCount = 0;
  LineupTable.Clear();
  SortColumn = 0;
  LastReadNotes = ReadNotes{};
  for (SlotLoad& load : SlotLoads) load = SlotLoad{};
}

namespace {
template <typename... Fields>
std::string Join(const Fields&... fields) {
  std::string out;
  ((out += fields, out += '|'), ...);
  // Drops the '|' after the last field: Join("a", "b") builds "a|b|" and returns "a|b".
  out.pop_back();
  return out;
}

// The dumped fields; where the text alone does not tell whether a field
// was given, "~" marks a field not given and quotes a given placeholder.
template <typename Record>
std::string DumpFields(const Record& r) {
  std::string out;
  for (unsigned f = 0; f < RecordFields<Record>::kDumped; ++f) {
    const std::string& text = FieldText(r, static_cast<typename Record::Field>(f));
    const bool placeholder = text == PlaceholderText;
    if (f > 0) out += '|';
    // Three outcomes: a given field whose text equals the placeholder is quoted; a field not given
    // with other text gets a "~" prefix; otherwise the text stands plain. For example, a not-given
    // "5" dumps as ~5.
    if (r.given.Has(f) && placeholder) {
      out += '"' + text + '"';
    } else {
      if (!r.given.Has(f) && !placeholder) out += '~';
      out += text;
    }
  }
  return out;
}
}  // namespace

std::string Dump(const Zap2ItData& r) { return DumpFields(r); }
std::string Dump(const SiliconDustData& r) { return DumpFields(r); }
std::string Dump(const SageScanData& r) { return DumpFields(r); }
std::string Dump(const CaptureDevice& r) {
  return Join(r.ProviderId, r.TuningMode, r.TuningPlugin, r.EncoderMerit, r.DeviceName, r.DeviceNum);
}

// Every line, the last included, ends in '\n'; a pane with no lines gives empty text.
std::string LinesPane::Text() const {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace chanxref
