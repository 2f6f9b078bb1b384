#pragma once
// The station listing, the SiliconDust listing, the remap suggestions and
// the two panels' contents. Each has a builder that makes its rows once,
// and a printer that clears the pane and prints the header and one line per
// row; the view list (core/view_list.h) runs them.
//
// Joins take the first record in list order whose key is equal byte for
// byte, and leave the cell missing (printed as the placeholder) when there
// is none; each is hashed once per run, so a view is linear in the sizes of
// its lists. The three list views read the records where they stand,
// through a share of each list they read (core/state/record_list.h).

#include "core/tables/built_view.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"

namespace chanxref {

BuiltView BuildZap2ItTable(const ViewContext& context);
void PrintZap2ItTable(const Table& table, TextPane& pane);

// Without a loaded Zap2It listing the station cells are missing and the
// rows end in a fixed text instead of two padded columns.
BuiltView BuildSiliconDustTable(const ViewContext& context);
void PrintSiliconDustTable(const Table& table, TextPane& pane);

// Runs the renaming pass (widescreen programs take a station's "DT" name)
// over the loaded programs, then makes one row per Sage scan channel.
BuiltView BuildRemapTable(const ViewContext& context);
void PrintRemapTable(const Table& table, TextPane& pane);

// The capture devices and the data sources of the properties file.
BuiltView BuildDevicesTable(const ViewContext& context);
void PrintDevicesTable(const Table& table, TextPane& pane);
BuiltView BuildDataSourcesTable(const ViewContext& context);
void PrintDataSourcesTable(const Table& table, TextPane& pane);

}  // namespace chanxref
