#pragma once
// A view's table as rows of a grid, sorted and filtered on request. Rows are
// numbers into the table, kept in the order shown; a cell's text is decoded
// only when the grid paints it, so a table of any length costs no widget and
// no string per row.
//
// Sorting by a column: a column whose non-empty cells are all numbers (digit
// groups with one ".", "-" or blank between groups: "4.1", "7-67-1",
// "479000000") sorts by the groups' values, group by group, a shorter number
// before a longer one that starts with it; any other column sorts by its
// text, ignoring letter case. Blanks around a cell are ignored, empty cells
// come last in both directions, and rows that compare equal keep the
// table's order. Column -1 is the table's own order.
//
// Filtering: a row stays when one of its cells, as the grid shows it,
// contains the filter text, ignoring letter case; "problems only" keeps the
// rows not marked clean. Both apply to the sorted order.
//
// Marks: each row has the mark its table gives it (chanxref::RowMark), a
// tint by its mark, and, in a table whose rows say what to do in an
// "Action" column (the fixes), the rows of each mark are counted by their
// action, in the words of that column.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tables/table_model.h"

class GridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Shows `table` in its own order; the filter and "problems only" stay.
  void SetTable(chanxref::Table table);
  const chanxref::Table& Source() const { return table_; }

  void SetFilter(const QString& text);
  void SetProblemsOnly(bool on);
  // The tint of the rows of each mark but Clean, which have none.
  void SetTint(chanxref::RowMark mark, const QColor& tint);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The table's row numbers in the order shown.
  const std::vector<std::size_t>& ShownRows() const { return shown_; }
  bool Numeric(int column) const { return numeric_[static_cast<std::size_t>(column)]; }
  // The rows of each mark, in the whole table.
  std::size_t MarkCount(chanxref::RowMark mark) const { return mark_counts_[Slot(mark)]; }
  // The rows of a mark by their action, each action once, in the order the
  // table first gives it; empty for a table without actions.
  using ActionCount = std::pair<std::string, std::size_t>;
  const std::vector<ActionCount>& ActionCounts(chanxref::RowMark mark) const { return actions_[Slot(mark)]; }

  // The column that holds each row's action.
  static constexpr std::string_view kActionColumn = "Action";

 private:
  static constexpr std::size_t kMarks = 4;
  static std::size_t Slot(chanxref::RowMark mark) { return static_cast<std::size_t>(mark); }
  std::string_view Folded(std::size_t row, std::size_t column) const;
  bool Matches(std::size_t row) const;
  void Order(int column, Qt::SortOrder order);
  void Refilter();

  chanxref::Table table_;
  std::vector<chanxref::RowMark> marks_;
  // Every cell in one arena with letter case folded, for the filter and the
  // text sort: cell i of the table (row by row) is folded_[starts_[i],
  // starts_[i + 1]).
  std::string folded_;
  std::vector<std::size_t> starts_;
  std::vector<bool> numeric_;
  std::array<std::size_t, kMarks> mark_counts_{};
  std::array<std::vector<ActionCount>, kMarks> actions_;
  std::array<QColor, kMarks> tints_;

  std::vector<std::size_t> order_;  // every row, sorted
  std::vector<std::size_t> shown_;  // the rows of order_ that pass the filter
  std::string filter_;              // folded bytes
  bool filter_possible_ = true;     // false: the text holds a character no cell can show
  bool problems_only_ = false;
};
