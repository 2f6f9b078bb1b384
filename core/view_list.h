#pragma once
// Every view by name, and the one way to run one. A view builds its table
// once from the loaded state; its text is that table printed through the
// view's own headers and row format, and the machine formats print the same
// table. A view whose files are not loaded refuses with the sentence of its
// notice. The window's buttons and report drop-down and the command line's
// views all come here.
//
// An eighth view is an entry below and a builder and printer of its own
// file (core/CMakeLists.txt lists the file).

#include <optional>
#include <string_view>
#include <vector>

#include "core/tables/built_view.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"

namespace chanxref {

enum class ViewId { Zap2It, SiliconDust, Remap, Lineup, Matches, ScanDiff, Audit, Fixes, Devices, DataSources, Files };

// The provider at `provider_index` of ProviderList, with every data source;
// `chosen` when the user chose it.
ViewContext ProviderContext(int provider_index, bool chosen = false);

struct ViewInfo {
  ViewId id;
  std::string_view name;     // as the command line spells it
  std::string_view caption;  // as the window calls it: on its button after "Show ", and over its grid
  std::string_view shows;    // one line on what it shows, for the command line's help
  BuiltView (*build)(const ViewContext&);
  TablePrinter print;
  // The file slots it needs loaded, and the sentence it refuses with when
  // one is not; an empty sentence names the files missing.
  std::vector<int> needs = {};
  std::string_view refusal = {};
  // Files the command line also refuses without, where the window's button
  // prints the table all the same: there an empty table would pass for an
  // answer.
  std::vector<int> cli_needs = {};
  bool report = false;          // an entry of the window's "Report:" list, by its caption
  bool takes_provider = false;  // reads the selected provider
  bool machine_formats = true;  // also printed as TSV, CSV and JSON, not only as text
};

// The views in the order the command line's usage lists them.
const std::vector<ViewInfo>& Views();
const ViewInfo& View(ViewId id);
// The view of that name, ignoring letter case; nullptr for a name that is no
// view.
const ViewInfo* FindView(std::string_view name);

// Builds the view, or refuses; rethrows the error of a view that failed
// after its header.
BuiltView BuildView(ViewId id, const ViewContext& context);

// Runs the view into the pane as its button does: a refusal shows its
// notice and leaves the pane as it was; otherwise the pane shows the table.
// Returns the table, or nullopt when the view refused. Errors propagate
// once the lines printed before them are in the pane.
std::optional<Table> ShowView(ViewId id, TextPane& pane, const ViewContext& context);

}  // namespace chanxref
