#pragma once
// Every view by name, and the one way to run one. A view builds its table
// once from the loaded state (or refuses, with the sentence of its notice);
// its text is that table printed through the view's own headers and row
// format, and the machine formats print the same table. The window's
// buttons and report drop-down and the command line's views all come here.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_model.h"
#include "core/text_pane.h"

namespace chanxref {

enum class ViewId { Zap2It, SiliconDust, Remap, Lineup, Matches, ScanDiff, Audit, Devices, DataSources, Files };

// What a view reads besides the loaded state: the selected provider (the
// lineup and the audit).
struct ViewContext {
  int provider_index = -1;  // -1: none selected
  std::string provider_id;
  int data_source_count = 0;  // data sources searched for the unavailable list
};

// The provider at `provider_index` of ProviderList, with every data source.
ViewContext ProviderContext(int provider_index);

// A built view: its table, or the sentence it refuses with.
struct BuiltView {
  std::string refusal;  // not empty: the view refused; nothing else is set
  Table table;
  // An error that ended the view once its header lines were due (the
  // lineup's conversion error): the table holds no rows, and the error
  // follows the header.
  std::exception_ptr error;
};

struct ViewInfo {
  ViewId id;
  std::string_view name;    // as the command line spells it
  std::string_view report;  // the window's "Report:" entry; empty for other views
  std::string_view shows;   // one line on what it shows, for the command line's help
  bool takes_provider;
  bool machine_formats;  // also printed as TSV, CSV and JSON, not only as text
  BuiltView (*build)(const ViewContext&);
  // Clears the pane and prints the table as text.
  void (*print)(const Table&, TextPane&);
};

// The views in the order the command line's usage lists them.
const std::vector<ViewInfo>& Views();
const ViewInfo& View(ViewId id);
// nullptr for a name that is no view.
const ViewInfo* FindView(std::string_view name);

// Builds the view; rethrows the error of a view that failed after its header.
BuiltView BuildView(ViewId id, const ViewContext& context);

// Runs the view into the pane as its button does: a refusal shows its
// notice and leaves the pane as it was; otherwise the pane shows the table.
// Returns the table, or nullopt when the view refused. Errors propagate
// once the lines printed before them are in the pane.
std::optional<Table> ShowView(ViewId id, TextPane& pane, const ViewContext& context);

}  // namespace chanxref
