// The window's figures, offscreen:
// - a large table shown in Memo1 (handler run, text handed to the widget and
//   painted) against the same view printed as the command line prints it
//   (the view into a buffer, written to a file);
// - start-up with the sample data shown against an empty window of the same
//   size.
//
//   QT_QPA_PLATFORM=offscreen chanxref-bench-window DATA_DIR EXAMPLES_DIR [RUNS]
//
// Prints "name<TAB>median ms" lines.

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/state.h"
#include "core/text_pane.h"
#include "core/views.h"
#include "ui/Unit1.h"

namespace {

double MedianMs(int runs, const std::function<void()>& body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: chanxref-bench-window DATA_DIR EXAMPLES_DIR [RUNS]\n");
    return 2;
  }
  const std::string data = argv[1];
  const std::string examples = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  QApplication application(argc, argv);

  if (::chdir(examples.c_str()) != 0) return 1;
  QSize size;
  const double window = MedianMs(runs, [&size] {
    chanxref::ResetState();
    TForm1 form;
    form.show();
    Painted(form);
    size = form.size();
  });
  const double empty = MedianMs(runs, [&size] {
    QWidget blank;
    blank.resize(size);
    blank.show();
    Painted(blank);
  });
  std::printf("startup/window\t%.3f\nstartup/empty\t%.3f\n", window, empty);

  if (::chdir(data.c_str()) != 0) return 1;
  chanxref::ResetState();
  TForm1 form;
  form.show();
  Painted(form);
  const std::string out = data + "/window-bench-output.txt";
  struct Case {
    const char* name;
    void (TForm1::*handler)();
    void (*view)(chanxref::TextPane&);
  };
  const Case cases[] = {
      {"zap2it", &TForm1::ShowZap2ItClick, [](chanxref::TextPane& p) { chanxref::ShowZap2ItClick(p); }},
      {"lineup", &TForm1::ShowLineupClick, [](chanxref::TextPane& p) { chanxref::ShowLineupClick(p, 0); }},
  };
  for (const Case& c : cases) {
    const double shown = MedianMs(runs, [&form, &c] {
      (form.*c.handler)();
      Painted(form);
    });
    const double printed = MedianMs(runs, [&c, &out] { Print(c.view, out); });
    std::printf("window/%s\t%.3f\nprint/%s\t%.3f\n", c.name, shown, c.name, printed);
  }
  ::unlink(out.c_str());
  return 0;
}
