#pragma once
// Copying a report's line to paste (Table::fix_line), from the main window
// and from the table window alike, and the sentence that says what was
// copied. Where nothing keeps the clipboard once the program ends (X11
// without a clipboard manager, or a platform whose clipboard lives in the
// process), the sentence asks the user to keep chanxref open until the line
// is pasted.

#include <QString>

#include "core/tables/table_model.h"

// Whether a table has a line to copy.
bool HasLineToPaste(const chanxref::Table& table);

// Puts the table's line on the clipboard; returns the sentence for the
// status line. The table must have a line (HasLineToPaste).
QString CopyLineToPaste(const chanxref::Table& table);

// Whether the clipboard's content outlives this process.
bool ClipboardOutlivesProgram();
