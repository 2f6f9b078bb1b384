#pragma once
// The load summary: for each file slot, the file read (or that none was),
// what it was read as, how many records it gave, and, when a load gave
// nothing to show, the likely reason. A scan file that is one of Sage's own
// files says so; one named after a capture device names that device and its
// provider. The command line's "files" view and the window's status line
// print it.

#include <cstddef>
#include <string>

#include "core/tables/built_view.h"
#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"
#include "core/text/mixed_text.h"

namespace chanxref {

// The summary's columns by name, in the order the `files` view prints them.
struct FilesCol {
  enum : int { kSlot, kFile, kFormat, kRecords, kDiagnosis, kPassedOver, kDevice, kCount };
};

// Why the slot's last load read a file and found no record in it, as the
// summary words it; the empty text when it found some or read none.
std::string NoRecordsDiagnosis(int tag);

// The summary of the loads so far, one row per slot in tag order. Building
// it looks at each slot's file once; everything that prints it reads the
// built table, so one build serves every line.
Table FilesTable();
// The line of row `row` of a built summary, as the status line and the
// text view show it.
MixedText SummaryLine(const Table& files, std::size_t row);
void PrintFilesTable(const Table& table, TextPane& pane);

}  // namespace chanxref
