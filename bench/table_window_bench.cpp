// The grid of "Open as Table", offscreen, on the large inputs: the match
// report (one row per Sage scan channel: 100,000 rows at size x1) and the
// Zap2It listing, each opened from the main window's button and shown, then
// sorted by a column of numbers and by a column of text, filtered and cut to
// its problems, each step until the grid has painted again; and a view run
// with the grid open against the same view without it.
//
//   QT_QPA_PLATFORM=offscreen chanxref-bench-table-window DATA_DIR [benchmark flags]
//
// DATA_DIR holds the four files of chanxref-gen-inputs. Every figure is the
// median of 5 repetitions, in wall time; what each step starts from (the
// grid closed, or in the table's order with no filter) is set up outside
// the timing.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/state/state.h"
#include "ui/Unit1.h"
#include "ui/table_window.h"

namespace {

std::string data_dir;

void Painted(QWidget& widget) {
  QCoreApplication::processEvents();
  widget.repaint();
}

benchmark::internal::Benchmark* Configured(benchmark::internal::Benchmark* benchmark) {
  return benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

// The window goes before the application object does, at the end of main.
std::unique_ptr<TForm1> main_window;

// Started in DATA_DIR as the program starts: it loads the default files there.
TForm1& Window() {
  if (!main_window) {
    if (::chdir(data_dir.c_str()) != 0) std::abort();
    chanxref::ResetState();
    main_window = std::make_unique<TForm1>();
    main_window->show();
    Painted(*main_window);
  }
  return *main_window;
}

struct Case {
  const char* name;
  void (*show)(TForm1&);
  const char* number_column;
  const char* text_column;
  const char* filter;
};

const Case kCases[] = {
    {"matches",
     [](TForm1& form) {
       form.ReportComboBox->setCurrentIndex(0);
       form.ShowReportClick();
     },
     "Channel", "GuideName", "wn"},
    {"zap2it", [](TForm1& form) { form.ShowZap2ItClick(); }, "Channel", "StaName", "wn"},
};

TableWindow* OpenGrid() { return Window().findChild<TableWindow*>(); }

void CloseGrid() {
  if (TableWindow* grid = OpenGrid()) grid->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The case's table in the pane (when another is there) and in the grid.
TableWindow& GridOf(const Case& c) {
  static const Case* shown = nullptr;
  TForm1& form = Window();
  if (shown != &c) {
    c.show(form);
    shown = &c;
  }
  if (OpenGrid() == nullptr) form.OpenAsTableClick();
  TableWindow& grid = *OpenGrid();
  Painted(grid);
  return grid;
}

// Back to the table's own order, with no filter.
void Reset(TableWindow& grid) {
  grid.Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  grid.Filter->clear();
  grid.ProblemsOnly->setChecked(false);
  Painted(grid);
}

int ColumnOf(TableWindow& grid, const char* name) {
  const QAbstractItemModel& model = *grid.Grid->model();
  for (int c = 0; c < model.columnCount(); ++c) {
    if (model.headerData(c, Qt::Horizontal).toString() == QLatin1String(name)) return c;
  }
  std::abort();
}

void Rows(benchmark::State& state, TableWindow& grid) {
  state.counters["rows"] = static_cast<double>(grid.Grid->model()->rowCount());
}

void Open(benchmark::State& state, const Case* c) {
  GridOf(*c);
  for (auto _ : state) {
    state.PauseTiming();
    CloseGrid();
    state.ResumeTiming();
    Window().OpenAsTableClick();
    Painted(*OpenGrid());
  }
  Rows(state, *OpenGrid());
}

void Sort(benchmark::State& state, const Case* c, bool numbers, Qt::SortOrder order) {
  TableWindow& grid = GridOf(*c);
  const int column = ColumnOf(grid, numbers ? c->number_column : c->text_column);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(grid);
    state.ResumeTiming();
    grid.Grid->horizontalHeader()->setSortIndicator(column, order);
    Painted(grid);
  }
  Rows(state, grid);
}

// The third click: from sorted by text back to the table's order.
void SortBack(benchmark::State& state, const Case* c) {
  TableWindow& grid = GridOf(*c);
  const int column = ColumnOf(grid, c->text_column);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(grid);
    grid.Grid->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    Painted(grid);
    state.ResumeTiming();
    grid.Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Painted(grid);
  }
  Rows(state, grid);
}

// The filter's second character typed: each keystroke filters.
void FilterKeystroke(benchmark::State& state, const Case* c) {
  TableWindow& grid = GridOf(*c);
  const QString filter = QString::fromLatin1(c->filter);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(grid);
    grid.Filter->setText(filter.left(1));
    Painted(grid);
    state.ResumeTiming();
    grid.Filter->setText(filter);
    Painted(grid);
  }
  Rows(state, grid);
}

void ProblemsOnly(benchmark::State& state, const Case* c) {
  TableWindow& grid = GridOf(*c);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(grid);
    state.ResumeTiming();
    grid.ProblemsOnly->setChecked(true);
    Painted(grid);
  }
  Rows(state, grid);
}

// The view run again while the grid is open: the pane and the grid update.
void ViewWithGrid(benchmark::State& state, const Case* c) {
  TableWindow& grid = GridOf(*c);
  Reset(grid);
  TForm1& form = Window();
  for (auto _ : state) {
    c->show(form);
    Painted(form);
    Painted(grid);
  }
  Rows(state, grid);
}

void ViewAlone(benchmark::State& state, const Case* c) {
  GridOf(*c);
  CloseGrid();
  TForm1& form = Window();
  for (auto _ : state) {
    c->show(form);
    Painted(form);
  }
}

void Register() {
  for (const Case& c : kCases) {
    const std::string name = c.name;
    Configured(benchmark::RegisterBenchmark(("grid/open/" + name).c_str(), Open, &c));
    Configured(benchmark::RegisterBenchmark(("grid/sort-numbers/" + name).c_str(), Sort, &c, true, Qt::AscendingOrder));
    Configured(benchmark::RegisterBenchmark(("grid/sort-numbers-descending/" + name).c_str(), Sort, &c, true,
                                            Qt::DescendingOrder));
    Configured(benchmark::RegisterBenchmark(("grid/sort-text/" + name).c_str(), Sort, &c, false, Qt::AscendingOrder));
    Configured(benchmark::RegisterBenchmark(("grid/sort-back/" + name).c_str(), SortBack, &c));
    Configured(benchmark::RegisterBenchmark(("grid/filter-keystroke/" + name).c_str(), FilterKeystroke, &c));
    Configured(benchmark::RegisterBenchmark(("grid/problems-only/" + name).c_str(), ProblemsOnly, &c));
    Configured(benchmark::RegisterBenchmark(("grid/view-with-grid/" + name).c_str(), ViewWithGrid, &c));
    Configured(benchmark::RegisterBenchmark(("grid/view-alone/" + name).c_str(), ViewAlone, &c));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: chanxref-bench-table-window DATA_DIR [benchmark flags]\n");
    return 2;
  }
  data_dir = argv[1];
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  main_window.reset();
  return 0;
}
