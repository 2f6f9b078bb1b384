#pragma once
// How the list views print as text: the pane cleared, their header lines,
// then one line per row through a printf-style row format that takes the
// row's first cells; a missing cell prints as the placeholder. Rows are
// read in order with those ahead asked for early (Table::ForEachRow), so a
// view whose rows join records anywhere in memory prints at the speed of
// one that does not.

#include <initializer_list>

#include "core/tables/table_model.h"
#include "core/text/text.h"
#include "core/tables/text_pane.h"

namespace chanxref {

void PrintRows(const Table& table, TextPane& pane, std::initializer_list<const char*> header, const RowFormat& row);

}  // namespace chanxref
