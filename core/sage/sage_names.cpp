/*
 * Turns Sage's names into what the user sees: data source names come from DataSourceList and
 * EpgNames, and a .frq file's kind and owning capture device are judged by its base name. Prefix
 * and suffix checks ignore letter case through SameTextIgnoreCase. DeviceOfFrq rebuilds each
 * device's prefix with FrqNamePrefix on every call.
 */
#include "core/sage/sage_names.h"

#include "core/tables/lineup.h"
#include "core/text/name_list.h"
#include "core/state/state.h"

namespace chanxref {
namespace {

bool StartsIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameTextIgnoreCase(text.substr(0, start.size()), start);
}

bool EndsIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameTextIgnoreCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

std::string_view FileBaseName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string DataSourceName(int position) {
  // A position outside the list gives an empty name instead of reading past DataSourceList.
  if (position < 0 || position >= DataSourceList.Count()) return {};
  const std::string& key = DataSourceList.Entry(position);
  const std::string& epg_name = TableEntry(EpgNames, position);
  // Prevents "1042 (1042)" when the EPG name just repeats the key.
  if (epg_name.empty() || epg_name == key) return key;
  return epg_name + " (" + key + ")";
}

std::string ProviderWithDataSource(std::string_view provider_id, int data_source_count) {
  std::string text(provider_id);
  const int d = DataSourceOfProvider(provider_id, data_source_count);
  // DataSourceOfProvider's result is range-checked, so a negative or too-large position leaves the
  // bare provider id.
  if (d >= 0 && d < DataSourceList.Count()) text += " (" + DataSourceName(d) + ")";
  return text;
}

SageFrqKind FrqKind(std::string_view name) {
  const std::string_view base = FileBaseName(name);
  // Any name not ending in ".frq", ignoring case, is a tuner scan; only .frq names are matched
  // against the two program-folder prefixes.
  if (!EndsIgnoringCase(base, ".frq")) return SageFrqKind::TunerScan;
  if (StartsIgnoringCase(base, "Predefined")) return SageFrqKind::ChannelTable;
  if (StartsIgnoringCase(base, "QAMScan-")) return SageFrqKind::QamCache;
  return SageFrqKind::TunerScan;
}

std::string_view FrqKindName(SageFrqKind kind) {
  switch (kind) {
    case SageFrqKind::ChannelTable: return "Sage's channel table";
    case SageFrqKind::QamCache: return "Sage's QAM cache";
    case SageFrqKind::TunerScan: break;
  }
  return {};
}

std::string FrqNamePrefix(const CaptureDevice& device) {
  std::string prefix = device.DeviceName;
  for (char& c : prefix) {
    // Each of these nine characters becomes "-": device "A.B" with number 3 gives "A-B-3-".
    if (std::string_view("\\/:?.*<>|").find(c) != std::string_view::npos) c = '-';
  }
  return prefix + "-" + device.DeviceNum + "-";
}

int DeviceOfFrq(std::string_view name) {
  const std::string_view base = FileBaseName(name);
  int found = 0;
  std::size_t longest = 0;
  for (int n = 1; n <= DeviceCount; ++n) {
    const std::string prefix = FrqNamePrefix(Device(n));
    // The longest prefix wins. With "Tuner-1-" for device 1 and "Tuner-1-2-" for device 2, the
    // file "Tuner-1-2-x.frq" goes to device 2. Strict ">" keeps the first of equally long
    // prefixes.
    if (prefix.size() > longest && StartsIgnoringCase(base, prefix)) {
      found = n;
      longest = prefix.size();
    }
  }
  return found;
}

}  // namespace chanxref
