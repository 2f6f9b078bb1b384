// "Open as Table": the last table shown as a grid in a window of its own,
// sorted by header clicks, filtered, copied; and the grid's model on its
// own, for the sort and filter rules.

#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolTip>
#include <QtTest/QTest>

#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/tables/table_model.h"
#include "core/view_list.h"
#include "tests/ui_window.h"
#include "ui/drop_down.h"
#include "ui/fix_line_copy.h"
#include "ui/grid_model.h"
#include "ui/table_window.h"

namespace {

// The table `view` shows for the state as it is.
chanxref::Table Built(chanxref::ViewId view, int provider_index) {
  chanxref::LinesPane scratch;
  std::optional<chanxref::Table> table = chanxref::ShowView(view, scratch, chanxref::ProviderContext(provider_index));
  EXPECT_TRUE(table.has_value());
  return table ? std::move(*table) : chanxref::Table();
}

// A table of one or more text columns, for the model on its own; a cell
// "<missing>" is a join that found nothing.
chanxref::Table MakeTable(std::vector<std::string> columns, const std::vector<std::vector<std::string>>& rows) {
  chanxref::Table table(std::move(columns));
  table.view = "zap2it";
  for (const auto& row : rows) {
    for (const std::string& cell : row) {
      if (cell == "<missing>") {
        table.AddMissing();
      } else {
        table.Add(cell);
      }
    }
  }
  return table;
}

// The grid's rows as "cell|cell|..." lines, in the order shown.
QStringList GridRows(const QAbstractItemModel& model) {
  QStringList rows;
  for (int r = 0; r < model.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.data(model.index(r, c)).toString();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The table's rows as the grid shows them: empty where a join found nothing.
QStringList TableRows(const chanxref::Table& table, const std::vector<std::size_t>& order) {
  QStringList rows;
  for (const std::size_t r : order) {
    QStringList cells;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      cells << (table.Missing(r, c) ? QString() : DecodeBytes(table.Cell(r, c)));
    }
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

std::vector<std::size_t> AllRows(const chanxref::Table& table) {
  std::vector<std::size_t> rows(table.RowCount());
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  return rows;
}

// The first column's cells in the order the model shows them.
QStringList FirstColumn(const GridModel& model) {
  QStringList cells;
  for (int r = 0; r < model.rowCount(); ++r) cells << model.data(model.index(r, 0)).toString();
  return cells;
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& colour) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class TableWindowTest : public WindowTest {
 protected:
  // The open grid, or nullptr; a grid that was closed is gone once the
  // event loop has run.
  TableWindow* Grid() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form ? form->findChild<TableWindow*>() : nullptr;
  }

  TableWindow& OpenGrid(TForm1& window) {
    window.OpenAsTable->click();
    TableWindow* grid = Grid();
    EXPECT_NE(grid, nullptr);
    if (grid == nullptr) throw std::runtime_error("no grid");
    return *grid;
  }

  // The grid as the active window, for keyboard tests.
  TableWindow& OpenActiveGrid(TForm1& window) {
    TableWindow& grid = OpenGrid(window);
    grid.activateWindow();
    if (!QTest::qWaitForWindowActive(&grid)) throw std::runtime_error("the grid did not become active");
    return grid;
  }

  static void ShowReport(TForm1& window, int entry) {
    window.ReportComboBox->setCurrentIndex(entry);
    window.ShowReport->click();
  }

  static void ClickHeader(TableWindow& grid, int column) {
    QHeaderView* header = grid.Grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  // The grid shows exactly `table`'s rows in `order`, under its column names.
  static void ExpectGridHolds(const TableWindow& grid, const chanxref::Table& table,
                              const std::vector<std::size_t>& order) {
    const QAbstractItemModel& model = *grid.Grid->model();
    QStringList headers, names;
    for (int c = 0; c < model.columnCount(); ++c) headers << model.headerData(c, Qt::Horizontal).toString();
    for (const std::string& name : table.columns) names << QString::fromStdString(name);
    EXPECT_EQ(headers, names);
    EXPECT_EQ(GridRows(model), TableRows(table, order));
  }

  // Three stations whose columns sort differently as numbers and as text;
  // the last has no channel.
  void WriteStations() {
    Write("Zap2It.txt", Zap2ItStation("10", "4.1", "wned") + Zap2ItStation("9", "10", "Abc") +
                            Zap2ItStation("100", "", "KN,BC") + Zap2ItStation("11", "4", "abd") +
                            Zap2ItStation("9", "7-67-1", "CAF\xC9"));
  }

  // Three programs, one of which no station has: its join finds nothing.
  void WriteJoin() {
    Write("Zap2It.txt", Zap2ItStation("101", "4", "KNBC") + Zap2ItStation("102", "5", "WXYZ"));
    Write("SiliconDust.txt", SiliconDustProgram("25", "1", "KNBC", "16:9") +
                                 SiliconDustProgram("25", "2", "QUBO", "4:3") +
                                 SiliconDustProgram("26", "3", "WXYZ", "4:3"));
  }
};

struct ViewButton {
  const char* name;
  chanxref::ViewId view;
  int report;  // entry of the report drop-down, or -1 for a button of its own
  const char* title;
};

const ViewButton kViews[] = {
    {"zap2it", chanxref::ViewId::Zap2It, -1, "Zap2It Listing - Table"},
    {"silicondust", chanxref::ViewId::SiliconDust, -1, "SiliconDust Listing - Table"},
    {"remap", chanxref::ViewId::Remap, -1, "Remap Suggestions - Table"},
    {"lineup", chanxref::ViewId::Lineup, -1, "Lineup - Table"},
    {"matches", chanxref::ViewId::Matches, 0, "Match report - Table"},
    {"scandiff", chanxref::ViewId::ScanDiff, 1, "Scan comparison - Table"},
    {"audit", chanxref::ViewId::Audit, 2, "Lineup audit - Table"},
};

void RunView(TForm1& window, const ViewButton& view) {
  switch (view.view) {
    case chanxref::ViewId::Zap2It: window.ShowZap2It->click(); break;
    case chanxref::ViewId::SiliconDust: window.ShowHDHR->click(); break;
    case chanxref::ViewId::Remap: window.ShowRemap->click(); break;
    case chanxref::ViewId::Lineup: window.ShowLineup->click(); break;
    default:
      window.ReportComboBox->setCurrentIndex(view.report);
      window.ShowReport->click();
  }
}

}  // namespace

// The button and Copy Fix Line beside it sit in free space under the report
// controls, covering no other control (the device panel's texts grown to
// the sample's long device name included), and come after them in tab
// order. Before any table has been shown, and after views that only
// refused, it does nothing.
TEST_F(TableWindowTest, TheButtonSitsUnderTheReportControlsAndDoesNothingBeforeATable) {
  Open().ShowZap2It->click();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  form->OpenAsTable->click();
  EXPECT_EQ(Grid(), nullptr);
  EXPECT_EQ(watcher.boxes.size(), 1u);
  form.reset();

  TForm1& window = OpenOnSamples();
  EXPECT_EQ(window.OpenAsTable->geometry(), QRect(208, 313, 80, 21));
  EXPECT_EQ(window.OpenAsTable->text(), "Open as Table");
  EXPECT_EQ(window.CopyFixLine->geometry(), QRect(293, 313, 80, 21));
  EXPECT_EQ(window.CopyFixLine->text(), "Copy Fix Line");
  QWidget* previous = window.CopyAsCsv;
  for (QPushButton* button : {window.OpenAsTable, window.CopyFixLine}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 6);
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control == button || control->isWindow()) continue;
      EXPECT_FALSE(control->geometry().intersects(button->geometry())) << control->objectName().toStdString();
    }
    QWidget* next = previous->nextInFocusChain();
    while (next != previous && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, button);
    previous = button;
  }

  window.OpenAsTable->click();
  EXPECT_EQ(Grid(), nullptr);
  EXPECT_EQ(watcher.boxes.size(), 1u);
}

// Whichever view ran last, the grid holds exactly the rows its builder
// gives for the same state, in the text's order, with empty cells where a
// join found nothing; each view that runs while it is open replaces them.
TEST_F(TableWindowTest, TheGridHoldsTheBuildersRowsOfEachTableAndFollowsEveryView) {
  TForm1& window = OpenOnSamples();
  ASSERT_EQ(window.ProviderIds->currentIndex(), 0);
  window.ShowZap2It->click();
  TableWindow& grid = OpenGrid(window);
  EXPECT_TRUE(grid.isWindow());
  EXPECT_TRUE(grid.isVisible());
  EXPECT_EQ(grid.windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  bool any_missing = false;
  for (const ViewButton& view : kViews) {
    SCOPED_TRACE(view.name);
    RunView(window, view);
    EXPECT_EQ(Grid(), &grid);
    const chanxref::Table expected = Built(view.view, 0);
    EXPECT_GT(expected.RowCount(), 0u);
    ExpectGridHolds(grid, expected, AllRows(expected));
    EXPECT_EQ(grid.windowTitle(), view.title);
    for (std::size_t r = 0; r < expected.RowCount(); ++r) {
      for (std::size_t c = 0; c < expected.columns.size(); ++c) any_missing = any_missing || expected.Missing(r, c);
    }
  }
  EXPECT_TRUE(any_missing);
  EXPECT_TRUE(watcher.boxes.empty());
}

// A refusal keeps the grid's table; the filter and "Problems only" stay
// when another table comes, the sort goes back to the text's order.
// Closing the grid changes nothing in the main window, and the next one
// remembers nothing.
TEST_F(TableWindowTest, ARefusalKeepsTheGridAndAClosedGridLeavesNothingBehind) {
  WriteJoin();
  TForm1& window = Open();
  window.ShowZap2It->click();
  TableWindow& grid = OpenGrid(window);
  ClickHeader(grid, 0);
  ASSERT_TRUE(grid.Grid->horizontalHeader()->isSortIndicatorShown());
  ASSERT_EQ(grid.Grid->horizontalHeader()->sortIndicatorSection(), 0);
  grid.Filter->setText(QStringLiteral("k"));
  grid.ProblemsOnly->setChecked(true);

  window.ShowRemap->click();  // needs the scan file
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(grid.windowTitle(), "Zap2It Listing - Table");
  EXPECT_EQ(grid.Grid->model()->columnCount(), 3);

  window.ShowHDHR->click();
  const chanxref::Table programs = Built(chanxref::ViewId::SiliconDust, -1);
  EXPECT_EQ(grid.Grid->horizontalHeader()->sortIndicatorSection(), -1);
  EXPECT_EQ(grid.Filter->text(), "k");
  EXPECT_TRUE(grid.ProblemsOnly->isChecked());
  ExpectGridHolds(grid, programs, {});  // no unmatched row holds "k"
  grid.Filter->clear();
  ExpectGridHolds(grid, programs, {1});

  grid.close();
  EXPECT_EQ(Grid(), nullptr);
  QGuiApplication::clipboard()->clear();
  window.CopyAsCsv->click();
  EXPECT_EQ(Clipboard(), QString::fromUtf8(chanxref::CsvText(programs)));
  TableWindow& again = OpenGrid(window);
  EXPECT_TRUE(again.Filter->text().isEmpty());
  EXPECT_FALSE(again.ProblemsOnly->isChecked());
  EXPECT_EQ(again.Grid->horizontalHeader()->sortIndicatorSection(), -1);
  ExpectGridHolds(again, programs, AllRows(programs));
  EXPECT_EQ(watcher.boxes.size(), 1u);
}

// Header clicks: ascending, descending, then the text's order again.
// Channels and station numbers sort by value, names by their text
// ignoring case; the empty channel comes last both ways; equal station
// numbers keep their order both ways.
TEST_F(TableWindowTest, HeaderClicksSortAscendingDescendingAndBackToTheTextsOrder) {
  WriteStations();
  TForm1& window = Open();
  window.ShowZap2It->click();
  TableWindow& grid = OpenGrid(window);
  const chanxref::Table stations = Built(chanxref::ViewId::Zap2It, -1);
  ASSERT_EQ(stations.columns, (std::vector<std::string>{"StaName", "Channel", "StnNum"}));
  ASSERT_EQ(stations.RowCount(), 5u);
  struct Case {
    int column;
    std::vector<std::size_t> ascending, descending;
  };
  const Case cases[] = {
      {1, {3, 0, 4, 1, 2}, {1, 4, 0, 3, 2}},  // 4, 4.1, 7-67-1, 10, then the empty channel
      {2, {1, 4, 0, 3, 2}, {2, 3, 0, 1, 4}},  // 9, 9, 10, 11, 100
      {0, {1, 3, 4, 2, 0}, {0, 2, 4, 3, 1}},  // Abc, abd, CAFÉ, KN,BC, wned
  };
  QHeaderView* header = grid.Grid->horizontalHeader();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.column);
    ClickHeader(grid, test.column);
    EXPECT_EQ(header->sortIndicatorSection(), test.column);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    ExpectGridHolds(grid, stations, test.ascending);
    ClickHeader(grid, test.column);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    ExpectGridHolds(grid, stations, test.descending);
    ClickHeader(grid, test.column);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    ExpectGridHolds(grid, stations, AllRows(stations));
  }
  // A click on another column starts that column ascending.
  ClickHeader(grid, 1);
  ClickHeader(grid, 2);
  ExpectGridHolds(grid, stations, {1, 4, 0, 3, 2});
  // The vertical header gives each row's line in the text.
  EXPECT_EQ(grid.Grid->model()->headerData(0, Qt::Vertical).toString(), "2");
  EXPECT_EQ(grid.Grid->model()->headerData(4, Qt::Vertical).toString(), "3");
}

// The sort rules on the model itself: which columns are numbers, and how
// numbers, texts and empty cells order. `order` is the ascending order.
TEST(GridModelTest, ColumnsOfNumbersSortByValueAndOthersByTextIgnoringCase) {
  struct Case {
    const char* name;
    std::vector<std::string> cells;
    bool numeric;
    std::vector<std::size_t> ascending, descending;
  };
  const Case cases[] = {
      {"groups by value", {"4.10", "4.2", "4", "10", "4.1"}, true, {2, 4, 1, 0, 3}, {3, 0, 1, 4, 2}},
      {"dash groups", {"7-67-1", "7-5-2", "12-1-1", "7-67"}, true, {1, 3, 0, 2}, {2, 0, 3, 1}},
      {"blank groups and padding", {" 25 3", "25 10 ", "  9"}, true, {2, 0, 1}, {1, 0, 2}},
      {"leading zeros tie", {"007", "7", "06"}, true, {2, 0, 1}, {0, 1, 2}},
      {"longer than any integer", {"123456789012345678901234", "99", "123456789012345678901233"}, true, {1, 2, 0},
       {0, 2, 1}},
      {"empty and missing come last", {"", "3", "<missing>", "1", "  "}, true, {3, 1, 0, 2, 4}, {1, 3, 0, 2, 4}},
      {"one word makes text", {"10", "9", "x"}, false, {0, 1, 2}, {2, 1, 0}},
      {"a sign makes text", {"-5", "3"}, false, {0, 1}, {1, 0}},
      {"doubled separator makes text", {"1..2", "1.3"}, false, {0, 1}, {1, 0}},
      {"unit makes text", {"+1750000 Hz", "-20 Hz"}, false, {0, 1}, {1, 0}},
      {"text ignores case", {"b", "A", "a", "B", "\xC9t\xE9", "\xE9T\xC9"}, false, {1, 2, 0, 3, 4, 5},
       {4, 5, 0, 3, 1, 2}},
      {"no cells at all", {"", "<missing>"}, false, {0, 1}, {0, 1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& cell : test.cells) rows.push_back({cell});
    GridModel model;
    model.SetTable(MakeTable({"Value"}, rows));
    EXPECT_EQ(model.Numeric(0), test.numeric);
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(model.ShownRows(), test.ascending);
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.ShownRows(), test.descending);
    model.sort(-1, Qt::AscendingOrder);
    std::vector<std::size_t> text_order(test.cells.size());
    std::iota(text_order.begin(), text_order.end(), std::size_t{0});
    EXPECT_EQ(model.ShownRows(), text_order);
  }
}

// The filter keeps the rows with its text in any cell as shown, ignoring
// case, Windows-1252 letters included; a cell where a join found nothing is
// empty, not its placeholder; a character no cell can hold matches nothing.
TEST(GridModelTest, TheFilterMatchesAnyCellAsShownIgnoringCase) {
  GridModel model;
  model.SetTable(MakeTable({"Name", "Channel"}, {{"WNED", "17"},
                                                  {"wned-hd", "<missing>"},
                                                  {"CAF\xC9", "4.1"},
                                                  {"K\x9A", "41"},
                                                  {"tab\there", "5"}}));
  struct Case {
    QString filter;
    std::vector<std::size_t> rows;
  };
  const Case cases[] = {
      {QString(), {0, 1, 2, 3, 4}},
      {QStringLiteral("wned"), {0, 1}},
      {QStringLiteral("NED-"), {1}},
      {QStringLiteral("4"), {2, 3}},
      {QStringLiteral("caf\u00E9"), {2}},
      {QStringLiteral("\u0160"), {3}},  // Š finds š
      {QStringLiteral("   -"), {}},
      {QStringLiteral("-"), {1}},
      {QStringLiteral("\u2409"), {4}},  // the tab as the grid shows it
      {QStringLiteral("\u0416"), {}},
      {QStringLiteral("wned\u0416"), {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.filter.toStdString());
    model.SetFilter(test.filter);
    EXPECT_EQ(model.ShownRows(), test.rows);
  }
  // The filter keeps the sorted order.
  model.SetFilter(QStringLiteral("1"));
  model.sort(1, Qt::DescendingOrder);
  EXPECT_EQ(model.ShownRows(), (std::vector<std::size_t>{3, 0, 2}));
  EXPECT_EQ(FirstColumn(model), QStringList({QStringLiteral("K\u0161"), "WNED", QStringLiteral("CAF\u00C9")}));
}

// "Problems only" keeps the rows with a finding (the match report's
// unmatched and ambiguous rows), with and without the filter; each kind has
// its own tint, the legend's, legible on a light and a dark palette; the
// count line follows.
TEST_F(TableWindowTest, ProblemsOnlyKeepsTheFlaggedRowsTintedAsTheLegendSays) {
  TForm1& window = OpenOnSamples();
  ShowReport(window, 0);
  TableWindow& grid = OpenGrid(window);
  const chanxref::Table report = Built(chanxref::ViewId::Matches, 0);
  std::vector<std::size_t> problems, wned_problems;
  std::size_t unmatched = 0, conflicts = 0;
  for (std::size_t r = 0; r < report.RowCount(); ++r) {
    const chanxref::RowMark mark = report.Mark(r);
    if (mark == chanxref::RowMark::Clean) continue;
    problems.push_back(r);
    (mark == chanxref::RowMark::Unmatched ? unmatched : conflicts)++;
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
      if (QString::fromStdString(std::string(report.Cell(r, c))).contains(QStringLiteral("wned"), Qt::CaseInsensitive)) {
        wned_problems.push_back(r);
        break;
      }
    }
  }
  ASSERT_GT(unmatched, 0u);
  ASSERT_GT(conflicts, 0u);
  ASSERT_FALSE(wned_problems.empty());
  EXPECT_EQ(grid.Counts->text(), TableWindow::CountText(report.RowCount(), report.RowCount(), problems.size()));

  const QColor unmatched_tint = grid.UnmatchedLegend->palette().color(QPalette::Window);
  const QColor conflict_tint = grid.ConflictLegend->palette().color(QPalette::Window);
  EXPECT_NE(unmatched_tint, conflict_tint);
  EXPECT_EQ(grid.UnmatchedLegend->text(), QStringLiteral("Unmatched: %1").arg(unmatched));
  EXPECT_EQ(grid.ConflictLegend->text(), QStringLiteral("Ambiguous or conflicting: %1").arg(conflicts));
  EXPECT_FALSE(grid.FixLegend->isVisibleTo(&grid));
  const QAbstractItemModel& model = *grid.Grid->model();
  for (int r = 0; r < model.rowCount(); ++r) {
    const QVariant tint = model.data(model.index(r, 3), Qt::BackgroundRole);
    switch (report.Mark(static_cast<std::size_t>(r))) {
      case chanxref::RowMark::Clean: EXPECT_FALSE(tint.isValid()) << r; break;
      case chanxref::RowMark::Unmatched: EXPECT_EQ(tint.value<QColor>(), unmatched_tint) << r; break;
      case chanxref::RowMark::Conflict: EXPECT_EQ(tint.value<QColor>(), conflict_tint) << r; break;
      case chanxref::RowMark::Fix: ADD_FAILURE() << "the match report fixes nothing: " << r; break;
    }
  }

  QTest::keyClick(grid.ProblemsOnly, Qt::Key_Space);
  ASSERT_TRUE(grid.ProblemsOnly->isChecked());
  ExpectGridHolds(grid, report, problems);
  EXPECT_EQ(grid.Counts->text(), TableWindow::CountText(problems.size(), report.RowCount(), problems.size()));
  grid.Filter->setText(QStringLiteral("wNeD"));
  ExpectGridHolds(grid, report, wned_problems);
  EXPECT_EQ(grid.Counts->text(), TableWindow::CountText(wned_problems.size(), report.RowCount(), problems.size()));

  QPalette dark;
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
  dark.setColor(QPalette::Window, QColor(0x2D, 0x2D, 0x2D));
  dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
  for (const QPalette& palette : {QApplication::palette(), dark}) {
    grid.setPalette(palette);
    const QColor text = palette.color(QPalette::Text);
    const QColor u = grid.UnmatchedLegend->palette().color(QPalette::Window);
    const QColor c = grid.ConflictLegend->palette().color(QPalette::Window);
    EXPECT_GE(Contrast(text, u), 4.5) << u.name().toStdString();
    EXPECT_GE(Contrast(text, c), 4.5) << c.name().toStdString();
    EXPECT_GE(Contrast(u, c), 1.1);
    // The fixes' third tint, as legible and as distinct.
    const QColor f = grid.FixLegend->palette().color(QPalette::Window);
    EXPECT_GE(Contrast(text, f), 4.5) << f.name().toStdString();
    EXPECT_GE(std::min(Contrast(u, f), Contrast(c, f)), 1.1);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(),
              report.Mark(wned_problems[0]) == chanxref::RowMark::Unmatched ? u : c);
  }
}

// The fixes as a table: the report's title and summary above the grid, its
// line to paste in a read-only field with a Copy button below it; rows
// tinted by their action (keep plain, set and change one tint, the actions
// left to the user another), with legends that count them in the actions'
// words; every column as wide as its text. A table without these parts
// hides their places.
TEST_F(TableWindowTest, TheFixesShowTitleSummaryLineAndActions) {
  TForm1& window = OpenOnSamples();
  ShowReport(window, 3);
  TableWindow& grid = OpenGrid(window);
  QCoreApplication::processEvents();
  const chanxref::Table fixes = Built(chanxref::ViewId::Fixes, 0);
  ExpectGridHolds(grid, fixes, AllRows(fixes));
  EXPECT_TRUE(grid.Title->isVisible());
  EXPECT_EQ(grid.Title->text(), DecodeBytes(fixes.title));
  QStringList summary;
  for (const auto& [name, count] : fixes.summary) summary << QString::fromStdString(name) + ": " + QString::number(count);
  EXPECT_EQ(grid.Summary->text(), summary.join(QStringLiteral(", ")));
  ASSERT_TRUE(HasLineToPaste(fixes));
  EXPECT_TRUE(grid.FixLine->isVisible());
  EXPECT_TRUE(grid.FixLine->isReadOnly());
  EXPECT_EQ(grid.FixLine->text(), QString::fromStdString(*fixes.fix_line));

  const std::size_t action = 8;
  ASSERT_EQ(fixes.columns[action], "Action");
  const QColor fix = grid.FixLegend->palette().color(QPalette::Window);
  const QColor by_hand = grid.ConflictLegend->palette().color(QPalette::Window);
  EXPECT_NE(fix, by_hand);
  const QAbstractItemModel& model = *grid.Grid->model();
  for (int r = 0; r < model.rowCount(); ++r) {
    const std::string_view what = fixes.Cell(static_cast<std::size_t>(r), action);
    const QVariant tint = model.data(model.index(r, 0), Qt::BackgroundRole);
    SCOPED_TRACE(std::string(what));
    if (what == "keep") {
      EXPECT_FALSE(tint.isValid());
    } else {
      EXPECT_EQ(tint.value<QColor>(), what == "set" || what == "change" ? fix : by_hand);
    }
  }
  EXPECT_EQ(grid.FixLegend->text(), "set: 1, change: 2");
  EXPECT_EQ(grid.ConflictLegend->text(), "no channel: 1, not in lineup: 7");
  EXPECT_TRUE(grid.FixLegend->isVisible());
  EXPECT_TRUE(grid.ConflictLegend->isVisible());
  EXPECT_FALSE(grid.UnmatchedLegend->isVisible());
  EXPECT_EQ(grid.Counts->text(), "Rows shown: 28 of 28. Problems: 11.");

  // No cell is cut: "Lands on" and "Detail" included.
  QHeaderView* header = grid.Grid->horizontalHeader();
  const QFontMetrics metrics = grid.Grid->fontMetrics();
  for (int c = 0; c < model.columnCount(); ++c) {
    for (int r = 0; r < model.rowCount(); ++r) {
      EXPECT_LT(metrics.horizontalAdvance(model.data(model.index(r, c)).toString()), header->sectionSize(c))
          << fixes.columns[static_cast<std::size_t>(c)] << " row " << r;
    }
  }

  QGuiApplication::clipboard()->clear();
  const QString counts = grid.Counts->text();
  QTest::mouseClick(grid.CopyLine, Qt::LeftButton);
  EXPECT_EQ(Clipboard(), QString::fromStdString(*fixes.fix_line));
  EXPECT_EQ(grid.Counts->text(), counts + " Copied the line for provider 1981238176869 (5 entries); keep chanxref "
                                          "open until you have pasted it.");

  window.ShowZap2It->click();
  EXPECT_FALSE(grid.Title->isVisible());
  EXPECT_FALSE(grid.Summary->isVisible());
  EXPECT_FALSE(grid.FixLine->isVisible());
  EXPECT_FALSE(grid.FixLegend->isVisible());
  EXPECT_TRUE(watcher.boxes.empty());
}

// Once the line is applied to Sage.properties and the file loaded again,
// the fixes have nothing to change: the field is empty and says so, and
// neither Copy button copies anything.
TEST_F(TableWindowTest, AfterTheLineIsAppliedThereIsNothingToCopy) {
  TForm1& window = OpenOnSamples();
  ShowReport(window, 3);
  TableWindow& grid = OpenGrid(window);
  const std::string line = Built(chanxref::ViewId::Fixes, 0).fix_line.value_or("");
  ASSERT_FALSE(line.empty());
  std::string properties = chanxref::test::ReadFile("Sage.properties");
  const std::string key = line.substr(0, line.find('=') + 1);
  const std::size_t at = properties.find("\n" + key) + 1;
  ASSERT_NE(at, 0u);
  properties.replace(at, properties.find('\n', at) - at, line);
  Write("applied.properties", properties);
  watcher.answers = {Choose(PathOf("applied.properties"))};
  window.Button4->click();
  ShowReport(window, 3);
  ASSERT_TRUE(window.Memo1->Text().contains(QStringLiteral("\n\nnothing to change")));
  EXPECT_TRUE(grid.FixLine->isVisible());
  EXPECT_EQ(grid.FixLine->text(), QString());
  EXPECT_EQ(grid.FixLine->placeholderText(), "nothing to change");
  EXPECT_FALSE(grid.CopyLine->isEnabled());
  EXPECT_FALSE(window.CopyFixLine->isEnabled());
  EXPECT_FALSE(grid.FixLegend->isVisible());
  EXPECT_TRUE(watcher.boxes.empty());
}

// A cell cut short by its column shows its whole text as its tooltip; a
// cell that fits shows none.
TEST_F(TableWindowTest, ACutCellShowsItsWholeTextAsItsTooltip) {
  TForm1& window = OpenOnSamples();
  ShowReport(window, 3);
  TableWindow& grid = OpenGrid(window);
  QCoreApplication::processEvents();
  const int lands_on = 5;
  const int row = 7;  // WROCDT: "no channel: standard frequency of RF 2"
  const QAbstractItemModel& model = *grid.Grid->model();
  const QString whole = model.data(model.index(row, lands_on)).toString();
  ASSERT_EQ(whole, "no channel: standard frequency of RF 2");
  // Shown at once rather than faded in.
  QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
  const auto tip_at = [&grid](int r, int c) {
    const QRect cell = grid.Grid->visualRect(grid.Grid->model()->index(r, c));
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid.Grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.Grid->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tip_at(row, lands_on), QString());
  EXPECT_EQ(tip_at(row, 0), QString());
  grid.Grid->setColumnWidth(lands_on, 60);
  EXPECT_EQ(tip_at(row, lands_on), whole);
  QToolTip::hideText();
}

// The count line's words, on a table with one unmatched row of three.
TEST_F(TableWindowTest, TheCountLineCountsRowsShownOfAllAndProblems) {
  WriteJoin();
  TForm1& window = Open();
  window.ShowHDHR->click();
  TableWindow& grid = OpenGrid(window);
  EXPECT_EQ(grid.Counts->text(), "Rows shown: 3 of 3. Problems: 1.");
  EXPECT_EQ(grid.UnmatchedLegend->text(), "Unmatched: 1");
  EXPECT_TRUE(grid.UnmatchedLegend->isVisibleTo(&grid));
  EXPECT_FALSE(grid.ConflictLegend->isVisibleTo(&grid));
  grid.ProblemsOnly->setChecked(true);
  EXPECT_EQ(grid.Counts->text(), "Rows shown: 1 of 3. Problems: 1.");
  grid.Filter->setText(QStringLiteral("nothing like it"));
  EXPECT_EQ(grid.Counts->text(), "Rows shown: 0 of 3. Problems: 1.");
}

// Ctrl+C copies the selected rows in the order shown, or every row shown
// when none is, as TSV with the header line; Copy as CSV copies every row
// shown. A cell where a join found nothing is an empty field, as in the
// CSV of the main window's Copy as CSV and of the command line.
TEST_F(TableWindowTest, CopyTakesTheSelectedOrAllShownRowsAsTsvAndCsv) {
  WriteStations();
  TForm1& window = Open();
  window.ShowZap2It->click();
  TableWindow& grid = OpenActiveGrid(window);
  grid.Grid->setFocus();

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(grid.Grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), QString::fromUtf16(u"StaName\tChannel\tStnNum\n"
                                            u"wned\t4.1\t10\n"
                                            u"Abc\t10\t9\n"
                                            u"KN,BC\t\t100\n"
                                            u"abd\t4\t11\n"
                                            u"CAF\u00C9\t7-67-1\t9\n"));
  grid.CopyAsCsv->click();
  EXPECT_EQ(Clipboard(), QString::fromUtf8(chanxref::CsvText(Built(chanxref::ViewId::Zap2It, -1))));

  ClickHeader(grid, 2);  // by station number
  grid.Filter->setText(QStringLiteral("b"));  // Abc, KN,BC, abd
  QItemSelectionModel* selection = grid.Grid->selectionModel();
  selection->select(grid.Grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(grid.Grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(grid.Grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), QString::fromUtf16(u"StaName\tChannel\tStnNum\n"
                                            u"Abc\t10\t9\n"
                                            u"KN,BC\t\t100\n"));
  grid.CopyAsCsv->click();
  EXPECT_EQ(Clipboard(), QString::fromUtf16(u"StaName,Channel,StnNum\r\n"
                                            u"Abc,10,9\r\n"
                                            u"abd,4,11\r\n"
                                            u"\"KN,BC\",,100\r\n"));

  // A missing cell copies as an empty field.
  WriteJoin();
  form.reset();
  TForm1& joined = Open();
  joined.ShowHDHR->click();
  TableWindow& programs = OpenGrid(joined);
  programs.ProblemsOnly->setChecked(true);
  programs.Grid->clearSelection();
  programs.CopyRows();
  EXPECT_EQ(Clipboard(), QString::fromUtf16(
                             u"Modulation\tPhyProg\tFrequency\tGuideNumber\tGuideName\tResolution\tAspect\tChannel\tStnNum\n"
                             u"8vsb\t25-2\t479000000\t25.1\tQUBO\t1280x720p\t4:3\t\t\n"));
}

// One cell selected copies its text alone; the count line says what each
// copy took.
TEST_F(TableWindowTest, ACellCopiesAloneAndTheCountLineSaysWhatWasCopied) {
  WriteStations();
  TForm1& window = Open();
  window.ShowZap2It->click();
  TableWindow& grid = OpenActiveGrid(window);
  const QString counts = grid.Counts->text();
  const QAbstractItemModel& model = *grid.Grid->model();
  QItemSelectionModel* selection = grid.Grid->selectionModel();
  // A click selects one cell.
  const QRect cell = grid.Grid->visualRect(model.index(4, 0));
  QTest::mouseClick(grid.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  ASSERT_EQ(selection->selectedIndexes().size(), 1);
  QTest::keyClick(grid.Grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), QString::fromUtf16(u"CAFÉ"));
  EXPECT_EQ(grid.Counts->text(), counts + " Copied 1 cell.");
  selection->select(model.index(2, 1), QItemSelectionModel::ClearAndSelect);  // KN,BC has no channel
  grid.CopyRows();
  EXPECT_EQ(Clipboard(), "");
  // Two cells of one row copy that row.
  selection->select(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
  selection->select(model.index(1, 2), QItemSelectionModel::Select);
  grid.CopyRows();
  EXPECT_EQ(Clipboard(), "StaName\tChannel\tStnNum\nAbc\t10\t9\n");
  EXPECT_EQ(grid.Counts->text(), counts + " Copied 1 row.");
  grid.CopyAsCsv->click();
  EXPECT_EQ(grid.Counts->text(), counts + " Copied 5 rows.");
  // The next change of the rows shown says only what is shown.
  grid.Filter->setText(QStringLiteral("abc"));
  EXPECT_EQ(grid.Counts->text(), "Rows shown: 1 of 5. Problems: 0.");
}

// Qt's header asks for a "down" arrow when it sorts ascending; this one is
// drawn as the style's up arrow, and the other way round.
TEST_F(TableWindowTest, TheSortArrowPointsUpForAscending) {
  WriteStations();
  TForm1& window = Open();
  window.ShowZap2It->click();
  TableWindow& grid = OpenGrid(window);
  QHeaderView* header = grid.Grid->horizontalHeader();
  const auto arrow = [header](const QStyle* style, QStyleOptionHeader::SortIndicator indicator) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = QRect(0, 0, 16, 16);
    option.sortIndicator = indicator;
    style->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &painter, header);
    return image;
  };
  const QStyle* plain = QApplication::style();
  ASSERT_NE(arrow(plain, QStyleOptionHeader::SortUp), arrow(plain, QStyleOptionHeader::SortDown));
  EXPECT_EQ(arrow(header->style(), QStyleOptionHeader::SortDown), arrow(plain, QStyleOptionHeader::SortUp));
  EXPECT_EQ(arrow(header->style(), QStyleOptionHeader::SortUp), arrow(plain, QStyleOptionHeader::SortDown));
}

// A wider table widens the open window, as far as the screen allows, so
// that its columns stay in sight; a narrower one leaves it as it is.
TEST_F(TableWindowTest, AWiderTableWidensTheWindow) {
  TForm1& window = OpenOnSamples();
  window.ShowZap2It->click();
  TableWindow& grid = OpenGrid(window);
  const int narrow = grid.width();
  ShowReport(window, 0);
  QCoreApplication::processEvents();
  const int screen = grid.screen()->availableGeometry().width();
  EXPECT_GT(grid.width(), narrow);
  EXPECT_LE(grid.width(), screen);
  QHeaderView* header = grid.Grid->horizontalHeader();
  const int last = header->count() - 1;
  if (grid.width() < screen) {
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid.Grid->viewport()->width());
  }
  const int wide = grid.width();
  window.ShowZap2It->click();
  EXPECT_EQ(grid.width(), wide);
}

// On the lineup, "Problems only" keeps the stations that the audit finds
// not in the listing or unavailable.
TEST_F(TableWindowTest, LineupProblemsAreTheStationsTheAuditFindsMissingOrUnavailable) {
  TForm1& window = OpenOnSamples();
  window.ShowLineup->click();
  TableWindow& grid = OpenGrid(window);
  grid.ProblemsOnly->setChecked(true);
  const chanxref::Table audit = Built(chanxref::ViewId::Audit, 0);
  QStringList expected;
  for (std::size_t r = 0; r < audit.RowCount(); ++r) {
    if (audit.Cell(r, 0) == "not in listing" || audit.Cell(r, 0) == "unavailable") {
      expected << QString::fromStdString(std::string(audit.Cell(r, 1)));
    }
  }
  expected.removeDuplicates();
  ASSERT_FALSE(expected.isEmpty());
  QStringList shown = FirstColumn(*grid.Model);
  shown.sort();
  expected.sort();
  EXPECT_EQ(shown, expected);
}

// Filter, check box, grid and copy are reached with Tab in that order;
// Ctrl+F goes to the filter, Space ticks the box, Ctrl+C in the filter
// copies the filter's own text, Escape closes the window.
TEST_F(TableWindowTest, EverythingIsReachableByKeyboard) {
  WriteStations();
  TForm1& window = Open();
  window.ShowZap2It->click();
  TableWindow& grid = OpenActiveGrid(window);
  EXPECT_EQ(QApplication::focusWidget(), grid.Grid);

  QTest::keyClick(grid.Grid, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid.Filter);
  QTest::keyClicks(grid.Filter, QStringLiteral("AB"));
  EXPECT_EQ(grid.Grid->model()->rowCount(), 2);
  grid.Filter->selectAll();
  QTest::keyClick(grid.Filter, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "AB");

  const QWidget* expected[] = {grid.ProblemsOnly, grid.Grid, grid.CopyAsCsv, grid.Filter};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  QTest::keyClick(grid.Filter, Qt::Key_Tab);
  QTest::keyClick(grid.ProblemsOnly, Qt::Key_Space);
  EXPECT_TRUE(grid.ProblemsOnly->isChecked());
  EXPECT_EQ(grid.Grid->model()->rowCount(), 0);

  QTest::keyClick(grid.ProblemsOnly, Qt::Key_Tab);
  QTest::keyClick(grid.Grid, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), grid.CopyAsCsv);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(grid.CopyAsCsv, Qt::Key_Space);
  EXPECT_EQ(Clipboard(), "StaName,Channel,StnNum\r\n");

  QTest::keyClick(grid.CopyAsCsv, Qt::Key_Escape);
  EXPECT_EQ(Grid(), nullptr);
  EXPECT_TRUE(window.isVisible());
}

// The widest table (the match report) opens with at least eight of its
// columns in view, in a window the user can resize.
TEST_F(TableWindowTest, TheWindowOpensWideEnoughForEightColumns) {
  TForm1& window = OpenOnSamples();
  ShowReport(window, 0);
  TableWindow& grid = OpenGrid(window);
  ASSERT_GE(grid.Grid->model()->columnCount(), 8);
  QHeaderView* header = grid.Grid->horizontalHeader();
  EXPECT_LE(header->sectionViewportPosition(7) + header->sectionSize(7), grid.Grid->viewport()->width());
  for (int c = 0; c < 8; ++c) EXPECT_GT(header->sectionSize(c), 0) << c;
  EXPECT_LT(grid.minimumWidth(), grid.width());
  EXPECT_GT(grid.maximumWidth(), grid.width());
  grid.resize(grid.width() + 100, grid.height() + 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.Grid->model()->rowCount(), static_cast<int>(Built(chanxref::ViewId::Matches, 0).RowCount()));
}
