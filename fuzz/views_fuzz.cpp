// The views over fuzzed loaded state, each compared line by line with the
// plain model. The input: three control bytes, then up to four file parts
// split at "\x1d\x1d\x1d" (Zap2It, SiliconDust, Sage scan, properties).
//   byte 0: bit n (n = 0..3) loads part n into slot n; bit n + 4 then loads a
//           missing name into that slot, so its flag is false while its
//           records stay.
//   byte 1: the sort column, -1..7 (7 is outside the drop-down).
//   byte 2: the provider position, -1..the provider count (one past the end).
// A view that refuses must leave the pane as it was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/errors.h"
#include "core/tables/lineup.h"
#include "core/loading/loading.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reference.h"

namespace {

using namespace chanxref;

struct Files {
  fuzz::TempFile slot[4] = {fuzz::TempFile("views-zap2it"), fuzz::TempFile("views-silicondust"),
                            fuzz::TempFile("views-frq"), fuzz::TempFile("views-properties")};
};

const char* const kNotices[] = {"You must first identify a valid Zap2It text file.",
                                "You must first identify the SiliconDust text file.",
                                "You must first identify the first three files."};

void CheckPane(const LinesPane& pane, const std::optional<std::vector<std::string>>& expected, int notice,
               const char* view) {
  if (!expected) {
    FUZZ_CHECK(pane.notices.size() == 1 && pane.notices[0] == kNotices[notice],
               std::string(view) + " refused without its notice");
    FUZZ_CHECK(pane.lines == std::vector<std::string>{"earlier text"},
               std::string(view) + " changed the pane when it refused");
    return;
  }
  FUZZ_CHECK(pane.notices.empty(), std::string(view) + " showed a notice");
  FUZZ_CHECK(pane.lines.size() == expected->size(), std::string(view) + " printed " +
                                                        std::to_string(pane.lines.size()) + " lines, expected " +
                                                        std::to_string(expected->size()));
  for (std::size_t i = 0; i < pane.lines.size(); ++i) {
    FUZZ_CHECK(pane.lines[i] == (*expected)[i], std::string(view) + " line " + std::to_string(i) + " is " +
                                                    fuzz::Quote(pane.lines[i]) + ", expected " +
                                                    fuzz::Quote((*expected)[i]));
  }
}

LinesPane PaneWithText() {
  LinesPane pane;
  pane.AddLine("earlier text");
  return pane;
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

void CheckLineup(int provider, int sort_column) {
  SortComboBoxChange(sort_column);
  const std::string provider_id =
      provider >= 0 && provider < ProviderList.Count() ? ProviderList.Entry(provider) : std::string();
  const ref::LineupResult expected =
      ref::LineupView(provider, provider_id, DataSourceList.Count(), sort_column);
  LinesPane pane = PaneWithText();
  std::string error;
  try {
    ShowView(ViewId::Lineup, pane, ProviderContext(provider));
  } catch (const ConvertError& e) {
    error = e.Text();
  }
  const std::string what = "lineup sorted on " + std::to_string(sort_column);
  FUZZ_CHECK(error == expected.error.value_or(""),
             what + " ended with " + fuzz::Quote(error) + ", expected " + fuzz::Quote(expected.error.value_or("")));
  CheckPane(pane, expected.lines, 0, what.c_str());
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
  const int provider = data[2] % (ProviderList.Count() + 2) - 1;

  {
    LinesPane pane = PaneWithText();
    ShowView(ViewId::Zap2It, pane, {});
    CheckPane(pane, ref::Zap2ItView(), 0, "Zap2It listing");
  }
  std::vector<SiliconDustData> programs = SiliconDustList.Read();
  {
    LinesPane pane = PaneWithText();
    ShowView(ViewId::SiliconDust, pane, {});
    CheckPane(pane, ref::HdhrView(programs), 1, "SiliconDust listing");
  }
  {
    LinesPane pane = PaneWithText();
    ShowView(ViewId::Remap, pane, {});
    CheckPane(pane, ref::RemapView(programs), 2, "remap suggestions");
    FUZZ_CHECK(SiliconDustList.Read() == programs, "the renaming pass renamed other programs than expected");
  }
  {
    LinesPane pane = PaneWithText();
    ShowView(ViewId::SiliconDust, pane, {});
    CheckPane(pane, ref::HdhrView(programs), 1, "SiliconDust listing after the remap");
  }
  CheckLineup(provider, sort_column);
  if (StationList.Count() <= 200) {
    for (int column = -1; column <= 7; ++column) CheckLineup(provider, column);
  }
  // The panels' contents refuse without a properties file, as the views do.
  const std::string properties_notice = "You must first identify the Sage properties file.";
  {
    LinesPane pane = PaneWithText();
    ShowView(ViewId::Devices, pane, {});
    if (!SagePropertiesLoaded) {
      FUZZ_CHECK(pane.notices == std::vector<std::string>{properties_notice}, "devices panel notice");
    } else {
      FUZZ_CHECK(pane.lines.size() == static_cast<std::size_t>(DeviceCount) + 1, "devices panel lines");
      for (std::size_t n = 1; n < pane.lines.size(); ++n) {
        FUZZ_CHECK(pane.lines[n].rfind(std::to_string(n) + ": ", 0) == 0, "devices panel line " + std::to_string(n));
      }
    }
  }
  {
    LinesPane pane = PaneWithText();
    ShowView(ViewId::DataSources, pane, {});
    if (!SagePropertiesLoaded) {
      FUZZ_CHECK(pane.notices == std::vector<std::string>{properties_notice}, "data sources panel notice");
    } else {
      FUZZ_CHECK(pane.lines.size() == static_cast<std::size_t>(DataSourceList.Count()) + 1,
                 "data sources panel lines");
    }
  }
  CheckLists();
  ResetState();
  return 0;
}
