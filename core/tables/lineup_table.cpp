/*
 * Defines the global lineup table and the out-of-line steps of its cell store: clearing, reserving
 * room with huge-page advice on the unused capacity, prefetching a row read out of order, and
 * copy-on-write between the table and the views that pinned its cells.
 */
#include "core/tables/lineup_table.h"

#include "core/text/huge_pages.h"

namespace chanxref {

LineupTableT LineupTable;

void LineupCells::Clear() {
  cells_.clear();
  arena_.clear();
}

void LineupCells::Reserve(std::size_t rows, std::size_t bytes) {
  cells_.reserve(rows * kColumns);
  AdviseHugePages(cells_.data() + cells_.size(), cells_.data() + cells_.capacity());
  arena_.reserve(bytes);
  AdviseHugePages(arena_.data() + arena_.size(), arena_.data() + arena_.capacity());
}

void LineupCells::PrefetchCells(int row) const {
  const Cell* cells = cells_.data() + static_cast<std::size_t>(row) * kColumns;
  __builtin_prefetch(cells);
  __builtin_prefetch(cells + kColumns - 1);
}

void LineupCells::PrefetchTexts(int row) const {
  const Cell* cells = cells_.data() + static_cast<std::size_t>(row) * kColumns;
  for (int column = 0; column < kColumns; ++column) __builtin_prefetch(arena_.data() + cells[column].offset);
}

void LineupTableT::Clear() {
  // A pinned store is left as the view sees it, and the table takes a fresh empty one rather than
  // copying cells it is about to drop.
  if (cells_.use_count() > 1) {
    cells_ = std::make_shared<LineupCells>();
  } else {
    cells_->Clear();
  }
}

void LineupTableT::Detach() { cells_ = std::make_shared<LineupCells>(*cells_); }

}  // namespace chanxref
