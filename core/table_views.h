#pragma once
// Every table view by name, shown through a TextPane exactly as its button
// shows it, with the table it printed handed back as raw values: for the
// command line's machine formats and the window's "copy as CSV".

#include <optional>
#include <string_view>
#include <vector>

#include "core/table_model.h"
#include "core/text_pane.h"

namespace chanxref {

enum class TableView { Zap2It, SiliconDust, Remap, Lineup, Matches, ScanDiff, Audit };

// "zap2it", "silicondust", "remap", "lineup", "matches", "scandiff", "audit".
std::string_view TableViewName(TableView view);
bool ParseTableViewName(std::string_view name, TableView& view);
const std::vector<TableView>& AllTableViews();

// Runs `view` into `pane`: the same lines, notices, state changes and errors
// as its own function (ShowZap2ItClick, ..., ShowAuditClick), since it calls
// it. The four views' tables are then read from the state they printed (the
// remap view after its renaming pass, the lineup view from LineupTable in
// printed order); the reports hand back their own. std::nullopt when the view
// refused with a notice. `provider_index` (-1: none) is the lineup's and the
// audit's provider; the other views ignore it. Errors propagate as from the
// view itself (the lineup's ConvertError, after its header lines).
std::optional<Table> ShowTable(TableView view, TextPane& pane, int provider_index);

}  // namespace chanxref
