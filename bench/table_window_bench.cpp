// The grid of "Open as Table", offscreen, on the large inputs: the match
// report (one row per Sage scan channel: 100,000 rows at size x1) and the
// Zap2It listing, each opened from the main window's button and shown,
// then sorted by a column of numbers and by a column of text, filtered and
// cut to its problems, each step until the grid has painted again.
//
//   QT_QPA_PLATFORM=offscreen chanxref-bench-table-window DATA_DIR [RUNS]
//
// DATA_DIR holds the four files of chanxref-gen-inputs. Prints
// "name<TAB>rows<TAB>median wall ms<TAB>median process CPU ms" lines.

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/state.h"
#include "ui/Unit1.h"
#include "ui/drop_down.h"
#include "ui/table_window.h"

namespace {

struct Figure {
  double wall_ms;
  double cpu_ms;
};

double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

Figure MedianMs(int runs, const std::function<void()>& before, const std::function<void()>& body) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    before();
    const double cpu_start = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    body();
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpu.push_back(CpuMs() - cpu_start);
  }
  return {Median(wall), Median(cpu)};
}

void Painted(QWidget& widget) {
  QCoreApplication::processEvents();
  widget.repaint();
}

TableWindow* OpenGrid(TForm1& form) {
  form.OpenAsTable->click();
  return form.findChild<TableWindow*>();
}

void CloseGrid(TForm1& form) {
  if (TableWindow* grid = form.findChild<TableWindow*>()) grid->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
  std::fprintf(stderr, "no column %s\n", name);
  std::exit(1);
}

void Report(const char* table, const char* step, int rows, Figure figure) {
  std::printf("%s/%s\t%d\t%.1f\t%.1f\n", table, step, rows, figure.wall_ms, figure.cpu_ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: chanxref-bench-table-window DATA_DIR [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  QApplication application(argc, argv);
  if (::chdir(argv[1]) != 0) return 1;
  chanxref::ResetState();
  TForm1 form;
  form.show();
  Painted(form);

  struct Case {
    const char* name;
    std::function<void()> show;
    const char* number_column;
    const char* text_column;
    const char* filter;
  };
  const Case cases[] = {
      {"matches",
       [&form] {
         form.ReportComboBox->SelectFromCode(0);
         form.ShowReportClick();
       },
       "Channel", "GuideName", "wn"},
      {"zap2it", [&form] { form.ShowZap2ItClick(); }, "Channel", "StaName", "wn"},
  };
  for (const Case& c : cases) {
    c.show();
    const Figure open = MedianMs(runs, [&form] { CloseGrid(form); }, [&form] { Painted(*OpenGrid(form)); });
    TableWindow& grid = *form.findChild<TableWindow*>();
    const int rows = grid.Grid->model()->rowCount();
    Report(c.name, "open", rows, open);

    const auto sort = [&grid](int column, Qt::SortOrder order) {
      return [&grid, column, order] {
        grid.Grid->horizontalHeader()->setSortIndicator(column, order);
        Painted(grid);
      };
    };
    const auto reset = [&grid] { Reset(grid); };
    const int number = ColumnOf(grid, c.number_column);
    const int text = ColumnOf(grid, c.text_column);
    Report(c.name, "sort-numbers", rows, MedianMs(runs, reset, sort(number, Qt::AscendingOrder)));
    Report(c.name, "sort-numbers-descending", rows, MedianMs(runs, reset, sort(number, Qt::DescendingOrder)));
    Report(c.name, "sort-text", rows, MedianMs(runs, reset, sort(text, Qt::AscendingOrder)));
    Report(c.name, "sort-back", rows, MedianMs(runs, [&grid, text] {
      Reset(grid);
      grid.Grid->horizontalHeader()->setSortIndicator(text, Qt::AscendingOrder);
      Painted(grid);
    }, sort(-1, Qt::AscendingOrder)));
    // The filter as typed, one character after the other; each step filters.
    Report(c.name, "filter-keystroke", rows, MedianMs(runs, [&grid, &c] {
      Reset(grid);
      grid.Filter->setText(QString::fromLatin1(c.filter).left(1));
      Painted(grid);
    }, [&grid, &c] {
      grid.Filter->setText(QString::fromLatin1(c.filter));
      Painted(grid);
    }));
    Report(c.name, "problems-only", rows, MedianMs(runs, reset, [&grid] {
      grid.ProblemsOnly->setChecked(true);
      Painted(grid);
    }));
    // Another view while the grid is open, against the same view without it.
    Report(c.name, "view-with-grid", rows, MedianMs(runs, reset, [&form, &grid, &c] {
      c.show();
      Painted(form);
      Painted(grid);
    }));
    CloseGrid(form);
    Report(c.name, "view-alone", rows, MedianMs(runs, [] {}, [&form, &c] {
      c.show();
      Painted(form);
    }));
  }
  return 0;
}
