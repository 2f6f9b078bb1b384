#pragma once
// The station listing, the SiliconDust listing, the remap suggestions and
// the two panels' contents. Each has a builder that checks its inputs and
// makes its rows once, and a printer that clears the pane and prints the
// header and one line per row. The Show*Click functions are what their
// buttons run: build, then print (or show the notice).
//
// Joins take the first record in list order whose key is equal byte for
// byte and fall back to slot 0, the placeholder (a missing cell); each is
// hashed once per run, so a view is linear in the sizes of its lists.

#include "core/table_model.h"
#include "core/text_pane.h"
#include "core/view_list.h"

namespace chanxref {

BuiltView BuildZap2ItTable(const ViewContext& context);
void PrintZap2ItTable(const Table& table, TextPane& pane);
void ShowZap2ItClick(TextPane& pane);

// Without a loaded Zap2It listing the station cells are missing and the
// rows end in a fixed text instead of two padded columns.
BuiltView BuildSiliconDustTable(const ViewContext& context);
void PrintSiliconDustTable(const Table& table, TextPane& pane);
void ShowHDHRClick(TextPane& pane);

// Runs the renaming pass (widescreen programs take a station's "DT" name)
// over the loaded programs, then makes one row per Sage scan channel.
BuiltView BuildRemapTable(const ViewContext& context);
void PrintRemapTable(const Table& table, TextPane& pane);
void ShowRemapClick(TextPane& pane);

// The capture devices and the data sources of the properties file.
BuiltView BuildDevicesTable(const ViewContext& context);
void PrintDevicesTable(const Table& table, TextPane& pane);
BuiltView BuildDataSourcesTable(const ViewContext& context);
void PrintDataSourcesTable(const Table& table, TextPane& pane);

}  // namespace chanxref
