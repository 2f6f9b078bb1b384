#pragma once
// The load summary: for each file slot, the file read (or that none was),
// what it was read as, how many records it gave, and, when a load gave
// nothing to show, the likely reason. A scan file that is one of Sage's own
// files says so; one named after a capture device names that device and its
// provider. The command line's "files" view and the window's status line
// print it.

#include <string>

#include "core/built_view.h"
#include "core/table_model.h"
#include "core/text_pane.h"

namespace chanxref {

// One line per slot, as the status line and the text view show it.
std::string SlotSummary(int tag);

// The summary of the loads so far, one row per slot in tag order.
Table FilesTable();
void PrintFilesTable(const Table& table, TextPane& pane);

}  // namespace chanxref
