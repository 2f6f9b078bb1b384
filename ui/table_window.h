#pragma once
// "Open as Table": the table the main window's pane shows last, as a grid
// in a window of its own. Non-modal and resizable; it keeps no settings and
// writes nothing anywhere but to the clipboard. Closing it deletes it, and
// the next one starts afresh.
//
// Row tints: unmatched rows (a join or every rule found nothing) and rows
// with a finding that needs a choice (ambiguous, conflicting) are the
// palette's base colour blended with red and with amber, under the
// palette's text colour, so they follow a light or a dark theme.

#include <QColor>
#include <QWidget>
#include <cstddef>
#include <string>
#include <vector>

#include "core/tables/table_model.h"

class GridModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TableWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, above `owner` and deleted with it.
  explicit TableWindow(QWidget* owner);

  // Shows `table` in its own order (a click on a header sorts it again);
  // the filter and "Problems only" stay as they are. The first table sizes
  // the window; a wider one widens it to show its columns, as far as the
  // screen allows.
  void ShowTable(const chanxref::Table& table);

  // Ctrl+C: one cell selected, its text alone; else the rows that the
  // selection touches, in the order shown, or every row shown when nothing
  // is selected, as TSV with the header line. The count line says what was
  // copied.
  void CopyRows();
  // Every row shown as CSV with the header line; the count line says so.
  void CopyAsCsvClick();

  QLineEdit* Filter;
  QCheckBox* ProblemsOnly;
  QLabel* UnmatchedLegend;
  QLabel* ConflictLegend;
  QTableView* Grid;
  QLabel* Counts;
  QPushButton* CopyAsCsv;
  GridModel* Model;

  // The text of the count line for these figures.
  static QString CountText(std::size_t shown, std::size_t total, std::size_t unmatched, std::size_t conflicts);
  static QColor Tint(const QColor& base, const QColor& hue);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void CreateGrid();
  void LayOut();
  void ConnectSignals();
  void UpdateCounts();
  void UpdateTints();
  void FitColumns();
  QRect Screen() const;
  int FittedWidth(bool at_least_eight) const;
  int FittedHeight() const;
  void ShowCopied(const QString& what);
  std::vector<std::size_t> SelectedRows() const;

  QLabel* filter_label_ = nullptr;
  std::vector<int> widths_;  // of the columns, as fitted to the table
  bool sized_ = false;
};
