// Every view of the view list over fuzzed loaded state. The input: three
// control bytes, then up to four file parts split at "\x1d\x1d\x1d" (Zap2It,
// SiliconDust, Sage scan, properties).
//   byte 0: bit n (n = 0..3) loads part n into slot n; bit n + 4 then loads a
//           missing name into that slot, so its flag is false while its
//           records stay.
//   byte 1: the sort column, -1..7 (7 is outside the drop-down).
//   byte 2: the provider position, -1..the provider count (one past the end);
//           its top bit: the user chose it (else the fixes take the
//           provider of the scan's device).
//
// Every view, by its entry of Views(): a refusal shows one notice and leaves
// the pane as it was; the pane shows the table that BuildView gives; the
// machine formats of that table are UTF-8, TSV one line per row and JSON
// one line; a view that is run again prints the same, and only the
// SiliconDust listing follows the remap view's renaming. The views with a
// plain model (the four tables, the panels) are also compared with it line
// by line.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/loading/loading.h"
#include "core/state/state.h"
#include "core/tables/lineup.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"
#include "core/text/errors.h"
#include "core/text/windows1252.h"
#include "core/view_list.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reference.h"

namespace {

using namespace chanxref;

struct Files {
  fuzz::TempFile slot[4] = {fuzz::TempFile("views-zap2it"), fuzz::TempFile("views-silicondust"),
                            fuzz::TempFile("views-frq"), fuzz::TempFile("views-properties")};
};

LinesPane PaneWithText() {
  LinesPane pane;
  pane.AddLine("earlier text");
  return pane;
}

// The sentences the models refuse with.
const char* const kZap2ItNotice = "You must first identify a valid Zap2It text file.";
const char* const kSiliconDustNotice = "You must first identify the SiliconDust text file.";
const char* const kRemapNotice = "You must first identify the first three files.";
const char* const kPropertiesNotice = "You must first identify the Sage properties file.";

void CheckPane(const LinesPane& pane, const std::optional<std::vector<std::string>>& expected, const char* notice,
               const std::string& view) {
  if (!expected) {
    FUZZ_CHECK(pane.notices == std::vector<std::string>{notice}, view + " refused without its notice");
    return;
  }
  FUZZ_CHECK(pane.notices.empty(), view + " showed a notice");
  FUZZ_CHECK(pane.lines.size() == expected->size(), view + " printed " + std::to_string(pane.lines.size()) +
                                                        " lines, expected " + std::to_string(expected->size()));
  for (std::size_t i = 0; i < pane.lines.size(); ++i) {
    FUZZ_CHECK(pane.lines[i] == (*expected)[i], view + " line " + std::to_string(i) + " is " +
                                                    fuzz::Quote(pane.lines[i]) + ", expected " +
                                                    fuzz::Quote((*expected)[i]));
  }
}

void CheckLists() {
  FUZZ_CHECK(Zap2ItList.empty() ? Zap2ItCount == 0 : Zap2ItList.size() == static_cast<std::size_t>(Zap2ItCount) + 1,
             "Zap2ItList size");
  FUZZ_CHECK(SiliconDustList.empty() ? SiliconDustCount == 0
                                     : SiliconDustList.size() == static_cast<std::size_t>(SiliconDustCount) + 1,
             "SiliconDustList size");
  FUZZ_CHECK(SageScanList.empty() ? SageScanCount == 0
                                  : SageScanList.size() == static_cast<std::size_t>(SageScanCount) + 1,
             "SageScanList size");
}

bool ValidUtf8(std::string_view text) {
  Utf8Check check;
  check.Feed(text);
  return check.Valid();
}

// What a view showed: its lines, or its notice, and the lineup's conversion
// error after its header.
struct PaneOutput {
  LinesPane pane;
  std::string error;
  bool operator==(const PaneOutput& other) const {
    return pane.lines == other.pane.lines && pane.notices == other.pane.notices && error == other.error;
  }
};

PaneOutput Show(const ViewInfo& view, const ViewContext& context) {
  PaneOutput shown{PaneWithText(), {}};
  try {
    ShowView(view.id, shown.pane, context);
  } catch (const ConvertError& error) {
    shown.error = error.Text();
  }
  return shown;
}

// What the pane shows for a built view.
PaneOutput Printed(const BuiltView& built, const std::string& error) {
  PaneOutput shown{PaneWithText(), error};
  if (!built.refusal.empty()) {
    shown.pane.ShowMixedNotice(built.refusal);
  } else if (error.empty()) {
    built.print(built.table, shown.pane);
  }
  return shown;
}

// The checks every view takes, model or none. Returns what it showed.
PaneOutput CheckView(const ViewInfo& view, const ViewContext& context) {
  const std::string name(view.name);
  BuiltView built;
  std::string error;
  try {
    built = BuildView(view.id, context);
  } catch (const ConvertError& e) {
    error = e.Text();
  }
  // The remap view renames programs each time it runs, so it is shown by
  // its built table alone; every other view is also run as its button runs.
  const PaneOutput shown = view.id == ViewId::Remap ? Printed(built, error) : Show(view, context);
  FUZZ_CHECK(shown.error == error, name + " failed with " + fuzz::Quote(shown.error) + " shown, " +
                                       fuzz::Quote(error) + " built");
  if (!built.refusal.empty()) {
    FUZZ_CHECK(shown.pane.notices == std::vector<std::string>{built.refusal.text},
               name + " refused without its notice");
    FUZZ_CHECK(shown.pane.lines == std::vector<std::string>{"earlier text"}, name + " changed the pane when it refused");
    return shown;
  }
  FUZZ_CHECK(shown.pane.notices.empty(), name + " showed a notice and printed");
  if (!error.empty()) return shown;
  // The pane shows the table that the machine formats and the window's
  // grid are given.
  LinesPane printed;
  built.print(built.table, printed);
  FUZZ_CHECK(printed.lines == shown.pane.lines, name + " shows other lines than its table prints");
  if (!view.machine_formats) return shown;
  std::string tsv, csv, json;
  AppendTsv(built.table, tsv);
  AppendCsv(built.table, csv);
  AppendJson(built.table, json);
  for (const std::string* text : {&tsv, &csv, &json}) FUZZ_CHECK(ValidUtf8(*text), name + " wrote invalid UTF-8");
  FUZZ_CHECK(static_cast<std::size_t>(std::count(tsv.begin(), tsv.end(), '\n')) == built.table.RowCount() + 1,
             name + " as TSV is not one line per row");
  FUZZ_CHECK(csv.ends_with("\r\n"), name + " as CSV does not end its last record");
  FUZZ_CHECK(json.find('\n') == json.size() - 1, name + " as JSON is not one line");
  return shown;
}

void CheckLineup(int provider, int sort_column) {
  SortComboBoxChange(sort_column);
  const std::string provider_id =
      provider >= 0 && provider < ProviderList.Count() ? ProviderList.Entry(provider) : std::string();
  const ref::LineupResult expected =
      ref::LineupView(provider, provider_id, DataSourceList.Count(), sort_column);
  const PaneOutput shown = Show(View(ViewId::Lineup), ProviderContext(provider));
  const std::string what = "lineup sorted on " + std::to_string(sort_column);
  FUZZ_CHECK(shown.error == expected.error.value_or(""), what + " ended with " + fuzz::Quote(shown.error) +
                                                             ", expected " + fuzz::Quote(expected.error.value_or("")));
  CheckPane(shown.pane, expected.lines, kPropertiesNotice, what);
  FUZZ_CHECK(StationList.Count() == static_cast<int>(expected.stations.size()), what + ": station count");
  for (int r = 0; r < StationList.Count(); ++r) {
    const auto row = static_cast<std::size_t>(r);
    FUZZ_CHECK(StationList.Entry(r) == expected.stations[row], what + ": station " + std::to_string(r));
    for (int c = 0; c < LineupTableT::kColumns; ++c) {
      FUZZ_CHECK(LineupTable.Get(c, r) == expected.cells[row][static_cast<std::size_t>(c)],
                 what + ": cell (" + std::to_string(c) + ", " + std::to_string(r) + ") is " +
                     fuzz::Quote(LineupTable.Get(c, r)) + ", expected " +
                     fuzz::Quote(expected.cells[row][static_cast<std::size_t>(c)]));
    }
  }
}

// The panels list one line per device or data source under their header,
// and refuse without a properties file, as the views do.
void CheckPanel(const PaneOutput& shown, std::size_t entries, const std::string& view) {
  if (!SagePropertiesLoaded) {
    FUZZ_CHECK(shown.pane.notices == std::vector<std::string>{kPropertiesNotice}, view + " notice");
    return;
  }
  FUZZ_CHECK(shown.pane.lines.size() == entries + 1, view + " lines");
  if (view != "devices") return;
  for (std::size_t n = 1; n < shown.pane.lines.size(); ++n) {
    FUZZ_CHECK(shown.pane.lines[n].rfind(std::to_string(n) + ": ", 0) == 0, "devices line " + std::to_string(n));
  }
}

// The views a plain model states, compared with it. The SiliconDust and
// remap models take the programs as the renaming pass left them.
void CheckModel(const ViewInfo& view, const PaneOutput& shown, std::vector<SiliconDustData>& programs, int provider,
                int sort_column) {
  const std::string name(view.name);
  switch (view.id) {
    case ViewId::Zap2It: CheckPane(shown.pane, ref::Zap2ItView(), kZap2ItNotice, name); break;
    case ViewId::SiliconDust: CheckPane(shown.pane, ref::HdhrView(programs), kSiliconDustNotice, name); break;
    case ViewId::Remap:
      CheckPane(shown.pane, ref::RemapView(programs), kRemapNotice, name);
      FUZZ_CHECK(SiliconDustList.Read() == programs, "the renaming pass renamed other programs than expected");
      break;
    case ViewId::Lineup:
      CheckLineup(provider, sort_column);
      if (StationList.Count() <= 200) {
        for (int column = -1; column <= 7; ++column) CheckLineup(provider, column);
      }
      SortComboBoxChange(sort_column);
      break;
    case ViewId::Devices: CheckPanel(shown, static_cast<std::size_t>(DeviceCount), name); break;
    case ViewId::DataSources: CheckPanel(shown, static_cast<std::size_t>(DataSourceList.Count()), name); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Files files;
  if (size < 3) return 0;
  const std::vector<std::string_view> parts =
      fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3), 4);
  ResetState();
  for (int tag = 0; tag < 4; ++tag) {
    if ((data[0] >> tag & 1) == 0) continue;
    files.slot[tag].Write(parts[static_cast<std::size_t>(tag)]);
    FUZZ_CHECK(LoadSlot(tag, files.slot[tag].Name()), "an existing file did not load");
    if ((data[0] >> (tag + 4) & 1) != 0) {
      FUZZ_CHECK(!LoadSlot(tag, fuzz::MissingName()), "a missing file loaded");
    }
  }
  CheckLists();
  const int sort_column = data[1] % 9 - 1;
  SortComboBoxChange(sort_column);
  const int provider = data[2] % (ProviderList.Count() + 2) - 1;
  const ViewContext context = ProviderContext(provider, (data[2] & 0x80) != 0);

  // Every view on the state as loaded, twice, but the remap view, whose
  // renaming pass changes what it reads.
  std::map<ViewId, PaneOutput> before;
  for (const ViewInfo& view : Views()) {
    if (view.id == ViewId::Remap) continue;
    before[view.id] = CheckView(view, context);
    FUZZ_CHECK(Show(view, context) == before[view.id], std::string(view.name) + " printed otherwise a second time");
  }
  // Then every view in the order of the list, the remap view among them,
  // each compared with its model where it has one.
  std::vector<SiliconDustData> programs = SiliconDustList.Read();
  for (const ViewInfo& view : Views()) {
    const PaneOutput shown = CheckView(view, context);
    CheckModel(view, shown, programs, provider, sort_column);
    if (view.id == ViewId::Remap || view.id == ViewId::SiliconDust) continue;
    FUZZ_CHECK(shown == before[view.id], std::string(view.name) + " changed after the remap view renamed programs");
  }
  CheckLists();
  ResetState();
  return 0;
}
