#pragma once
// "Open as Table": the table the main window's pane shows last, as a grid
// in a window of its own, under the report's title and summary, and above
// its line to paste with a Copy button (the fixes). Non-modal and
// resizable; it keeps no settings and writes nothing anywhere but to the
// clipboard. Closing it deletes it, and the next one starts afresh.
//
// Columns are as wide as their text, up to half the screen; a cell cut
// short shows its whole text as its tooltip.
//
// Row tints, by the mark the table gives each row: unmatched rows (a join
// or every rule found nothing), rows with a finding that needs the user's
// choice or action (ambiguous, conflicting) and rows the line to paste
// fixes are the palette's base colour blended with red, amber and blue,
// under the palette's text colour, so they follow a light or a dark theme.
// A legend shows each tint in use with its count, in the words of the
// rows' actions where the table has them ("set: 1, change: 2").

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

  // The line to paste to the clipboard; the count line says so.
  void CopyLineClick();

  QLabel* Title;
  QLabel* Summary;
  QLineEdit* Filter;
  QCheckBox* ProblemsOnly;
  QLabel* UnmatchedLegend;
  QLabel* ConflictLegend;
  QLabel* FixLegend;
  QTableView* Grid;
  QLabel* FixLineLabel;
  QLineEdit* FixLine;
  QPushButton* CopyLine;
  QLabel* Counts;
  QPushButton* CopyAsCsv;
  GridModel* Model;

  // The text of the count line for these figures.
  static QString CountText(std::size_t shown, std::size_t total, std::size_t problems);
  static QColor Tint(const QColor& base, const QColor& hue);
  // The legend of the rows of `mark`.
  QLabel* Legend(chanxref::RowMark mark) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void CreateGrid();
  void LayOut();
  void ConnectSignals();
  void UpdateCounts();
  void UpdateLegends();
  void UpdateTints();
  void ShowReportParts(const chanxref::Table& table);
  void FitColumns();
  QRect Screen() const;
  int FittedWidth(bool at_least_eight) const;
  int FittedHeight() const;
  void ShowCopied(const QString& sentence);
  std::vector<std::size_t> SelectedRows() const;

  QLabel* filter_label_ = nullptr;
  QWidget* fix_line_row_ = nullptr;
  std::vector<int> widths_;  // of the columns, as fitted to the table
  bool sized_ = false;
};
