// ui_probe: the window program's start-up, timed from outside and pictured.
//   ui_probe window      starts as chanxref does and quits once the window is on screen
//   ui_probe empty       the same with an empty window of the same size
//   ui_probe shot FILE   starts, clicks "Show Zap2It Listing" and saves the window as FILE
// The folder it runs in is the window's working directory, as for chanxref.

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/Unit1.h"

namespace {

// Returns once the window system has exposed the window and it has painted.
void WaitUntilShown(QWidget& window) {
  window.show();
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  window.repaint();
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "empty") == 0) {
    QWidget window;
    window.move(159, 114);
    window.resize(1119, 846);
    WaitUntilShown(window);
    return 0;
  }
  if (std::strcmp(mode, "window") == 0) {
    TForm1 form;
    WaitUntilShown(form);
    return 0;
  }
  if (std::strcmp(mode, "shot") == 0 && argc > 2) {
    TForm1 form;
    WaitUntilShown(form);
    form.ShowZap2It->click();
    WaitUntilShown(form);
    const QPixmap picture = form.screen()->grabWindow(form.winId());
    return picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
  }
  std::fputs("usage: ui_probe window | empty | shot FILE\n", stderr);
  return 2;
}
