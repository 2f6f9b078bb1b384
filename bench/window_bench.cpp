// The window's figures, offscreen:
// - start-up in EXAMPLES_DIR (the window built with the sample files
//   loaded, shown and painted) against an empty widget of the same size;
// - the Zap2It listing and the lineup of DATA_DIR's inputs shown in Memo1
//   (handler run, lines handed to the pane, painted) against the same view
//   printed as the command line prints it (into a buffer, written to a file);
// - listings whose longest line is 10 KB to 20 MB, and 100 lines of 1 MB,
//   shown in Memo1, each against the same number of bytes in rows of 80.
//
//   QT_QPA_PLATFORM=offscreen chanxref-bench-window DATA_DIR EXAMPLES_DIR [benchmark flags]
//
// Every figure is the median of 5 repetitions, in wall time. Run the long
// lines one case per process (--benchmark_filter='^pane/long/10000000/'):
// after other cases, the allocator may hand a line of 10 MB or more fresh
// pages from the kernel where it would reuse its own, which moves the
// figure by up to 20 times on a machine where page faults are dear.

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/tables/lineup.h"
#include "core/loading/loading.h"
#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "core/view_list.h"
#include "ui/Unit1.h"

namespace {

std::string data_dir;
std::string examples_dir;

// The command line's way of printing a view: its lines as output bytes,
// written in one piece.
class PrintPane : public chanxref::TextPane {
 public:
  void ClearPane() override { text.clear(); }
  void AddLine(std::string line) override {
    text += line;
    text += '\n';
  }
  void ShowNotice(const std::string&) override {}
  std::string text;
};

void Print(void (*view)(chanxref::TextPane&), const std::string& path) {
  PrintPane pane;
  view(pane);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(pane.text.data(), 1, pane.text.size(), out);
  std::fclose(out);
}

void Painted(QWidget& widget) {
  QCoreApplication::processEvents();
  widget.repaint();
}

benchmark::internal::Benchmark* Configured(benchmark::internal::Benchmark* benchmark) {
  return benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

// --- Start-up --------------------------------------------------------------

QSize window_size;

void StartupWindow(benchmark::State& state) {
  if (::chdir(examples_dir.c_str()) != 0) state.SkipWithError("no EXAMPLES_DIR");
  for (auto _ : state) {
    chanxref::ResetState();
    TForm1 form;
    form.show();
    Painted(form);
    window_size = form.size();
  }
}

void StartupEmpty(benchmark::State& state) {
  for (auto _ : state) {
    QWidget blank;
    blank.resize(window_size);
    blank.show();
    Painted(blank);
  }
}

// --- Tables of the generated inputs ----------------------------------------

// The windows go before the application object does, at the end of main.
std::unique_ptr<TForm1> table_window;
std::unique_ptr<TForm1> page_window;

std::unique_ptr<TForm1> StartedIn(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) std::abort();
  chanxref::ResetState();
  auto form = std::make_unique<TForm1>();
  form->show();
  Painted(*form);
  return form;
}

// The window for the table figures, started in DATA_DIR as the program
// starts: it loads the default files there and selects the first provider.
TForm1& Window() {
  if (!table_window) table_window = StartedIn(data_dir);
  return *table_window;
}

void WindowZap2It(benchmark::State& state) {
  TForm1& form = Window();
  for (auto _ : state) {
    form.ShowZap2ItClick();
    Painted(form);
  }
}

void PrintZap2It(benchmark::State& state) {
  Window();
  const std::string out = data_dir + "/window-bench-output.txt";
  for (auto _ : state) Print([](chanxref::TextPane& p) { chanxref::ShowView(chanxref::ViewId::Zap2It, p, {}); }, out);
  ::unlink(out.c_str());
}

void WindowLineup(benchmark::State& state) {
  TForm1& form = Window();
  for (auto _ : state) {
    form.ShowLineupClick();
    Painted(form);
  }
}

void PrintLineup(benchmark::State& state) {
  Window();
  const std::string out = data_dir + "/window-bench-output.txt";
  for (auto _ : state) {
    Print([](chanxref::TextPane& p) { chanxref::ShowView(chanxref::ViewId::Lineup, p, chanxref::ProviderContext(0)); },
          out);
  }
  ::unlink(out.c_str());
}

// --- Long lines ----------------------------------------------------------

// Words of 1 to 12 letters, one space apart, `bytes` long in all.
std::string Words(std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  unsigned seed = 12345;
  while (text.size() < bytes) {
    seed = seed * 1103515245 + 12345;
    const std::size_t length = 1 + (seed >> 16) % 12;
    for (std::size_t i = 0; i < length && text.size() < bytes; ++i) text += static_cast<char>('a' + (seed >> (i % 16)) % 26);
    if (text.size() < bytes) text += ' ';
  }
  return text;
}

std::string Station(int number, const std::string& name) {
  return "<a href=\"ZCSGrid.do?stnNum=" + std::to_string(10000 + number) + "&channel=" + std::to_string(2 + number % 90) +
         ".1\">\r\n<span class=\"zc-st-c\">" + name + "</span>\r\n";
}

// A listing row is its name and 15 more bytes; a short row has 80.
constexpr std::size_t kRowExtra = 15;
constexpr std::size_t kShortRow = 80;

// A guide page: `lines` stations whose names are `name_bytes` long, or, for
// `short_rows`, the same bytes of listing in rows of 80.
struct Page {
  std::size_t lines;
  std::size_t name_bytes;
  bool short_rows;

  std::size_t ListingBytes() const { return lines * (name_bytes + kRowExtra); }
  std::string Name() const {
    return std::to_string(lines) + "x" + std::to_string(name_bytes) + (short_rows ? "-short" : "-long") + ".txt";
  }
  std::string Bytes() const {
    std::string page;
    if (short_rows) {
      const std::size_t rows = (ListingBytes() + kShortRow / 2) / kShortRow;
      for (std::size_t i = 0; i < rows; ++i) page += Station(static_cast<int>(i), Words(kShortRow - kRowExtra));
    } else {
      for (std::size_t i = 0; i < lines; ++i) page += Station(static_cast<int>(i), Words(name_bytes));
    }
    return page;
  }
};

QTemporaryDir& PageFolder() {
  static QTemporaryDir folder;
  return folder;
}

// The window for the pages, started in an empty folder.
TForm1& PageWindow() {
  if (!page_window) page_window = StartedIn(PageFolder().path().toStdString());
  return *page_window;
}

// Writes the page the first time and loads it unless it is loaded.
void LoadPage(const Page& page) {
  static std::string loaded;
  const std::string path = PageFolder().path().toStdString() + "/" + page.Name();
  if (path == loaded) return;
  if (::access(path.c_str(), F_OK) != 0) {
    const std::string bytes = page.Bytes();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  chanxref::ResetState();
  chanxref::Zap2ItLoaded = chanxref::LoadSlot(chanxref::kZap2ItSlot, path);
  loaded = path;
}

void ShowPage(benchmark::State& state, Page page) {
  TForm1& form = PageWindow();
  LoadPage(page);
  for (auto _ : state) {
    form.ShowZap2ItClick();
    Painted(form);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.ListingBytes()));
}

void Register() {
  Configured(benchmark::RegisterBenchmark("startup/window", StartupWindow));
  Configured(benchmark::RegisterBenchmark("startup/empty", StartupEmpty));
  Configured(benchmark::RegisterBenchmark("table/window/zap2it", WindowZap2It));
  Configured(benchmark::RegisterBenchmark("table/print/zap2it", PrintZap2It));
  Configured(benchmark::RegisterBenchmark("table/window/lineup", WindowLineup));
  Configured(benchmark::RegisterBenchmark("table/print/lineup", PrintLineup));
  const std::size_t kKB = 1000;
  const std::size_t kMB = 1000 * kKB;
  for (const std::size_t bytes : {10 * kKB, 20 * kKB, 100 * kKB, 200 * kKB, 1 * kMB, 2 * kMB, 5 * kMB, 10 * kMB, 20 * kMB}) {
    for (const bool short_rows : {false, true}) {
      const Page page{1, bytes, short_rows};
      const std::string name = std::string("pane/") + (short_rows ? "short" : "long") + "/" + std::to_string(bytes);
      Configured(benchmark::RegisterBenchmark(name.c_str(), ShowPage, page));
    }
  }
  for (const bool short_rows : {false, true}) {
    const Page page{100, kMB, short_rows};
    const std::string name = std::string("pane/") + (short_rows ? "short" : "long") + "/100x1000000";
    Configured(benchmark::RegisterBenchmark(name.c_str(), ShowPage, page));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: chanxref-bench-window DATA_DIR EXAMPLES_DIR [benchmark flags]\n");
    return 2;
  }
  data_dir = argv[1];
  examples_dir = argv[2];
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  page_window.reset();
  table_window.reset();
  return 0;
}
