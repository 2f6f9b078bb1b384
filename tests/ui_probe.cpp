// ui_probe: the window program's start-up, timed from outside and pictured.
//   ui_probe window      starts as chanxref does and quits once the window is on screen
//   ui_probe empty       the same with an empty window of the same size
//   ui_probe shot FILE   starts, clicks "Show Zap2It Listing" and saves the window as FILE
//   ui_probe view [FILE] starts, clicks "Show Zap2It Listing", prints the time until the table is
//                        painted and until a timer event runs, then presses Ctrl+A Ctrl+C in the
//                        pane and prints how many characters the clipboard holds against the
//                        pane's; saves the window as FILE when given
//   ui_probe table FILE  starts, shows the match report, opens it as a table, sorts it
//                        by channel, filters "WNED", ticks "Problems only" and saves
//                        the table's window as FILE
//   ui_probe fixes FILE  starts, shows the fixes, opens them as a table and saves the
//                        table's window as FILE
// The folder it runs in is the window's working directory, as for chanxref.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QTableView>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/Unit1.h"
#include "ui/memo_view.h"
#include "ui/table_window.h"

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

void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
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
  if (std::strcmp(mode, "view") == 0) {
    TForm1 form;
    WaitUntilShown(form);
    QElapsedTimer timer;
    timer.start();
    form.ShowZap2It->click();
    WaitUntilShown(form);
    const qint64 painted = timer.elapsed();
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("table painted after %lld ms, timer event after %lld ms\n", static_cast<long long>(painted),
                static_cast<long long>(timer.elapsed()));
    form.Memo1->setFocus();
    timer.restart();
    PressKey(form.Memo1, Qt::Key_A, Qt::ControlModifier);
    PressKey(form.Memo1, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    std::printf("Ctrl+A Ctrl+C: %lld characters copied in %lld ms, the pane holds %lld, equal: %s\n",
                static_cast<long long>(copied.size()), static_cast<long long>(timer.elapsed()),
                static_cast<long long>(form.Memo1->Text().size()), copied == form.Memo1->Text() ? "yes" : "no");
    if (argc > 2) {
      WaitUntilShown(form);
      if (!form.screen()->grabWindow(form.winId()).save(QString::fromLocal8Bit(argv[2]), "PNG")) return 1;
    }
    return 0;
  }
  if (std::strcmp(mode, "table") == 0 && argc > 2) {
    TForm1 form;
    WaitUntilShown(form);
    form.ReportComboBox->setCurrentIndex(0);
    form.ShowReport->click();
    form.OpenAsTable->click();
    TableWindow* grid = form.findChild<TableWindow*>();
    if (grid == nullptr) return 1;
    grid->move(40, 40);
    WaitUntilShown(*grid);
    QHeaderView* header = grid->Grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
      if (grid->Grid->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Channel")) {
        header->setSortIndicator(c, Qt::AscendingOrder);
      }
    }
    grid->Filter->setText(QStringLiteral("WNED"));
    grid->ProblemsOnly->setChecked(true);
    WaitUntilShown(*grid);
    const QPixmap picture = grid->screen()->grabWindow(grid->winId());
    return picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
  }
  if (std::strcmp(mode, "fixes") == 0 && argc > 2) {
    TForm1 form;
    WaitUntilShown(form);
    form.ReportComboBox->setCurrentIndex(form.ReportComboBox->findText(QStringLiteral("Fixes for Sage")));
    form.ShowReport->click();
    form.OpenAsTable->click();
    TableWindow* grid = form.findChild<TableWindow*>();
    if (grid == nullptr) return 1;
    grid->move(20, 20);
    WaitUntilShown(*grid);
    const QPixmap picture = grid->screen()->grabWindow(grid->winId());
    return picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
  }
  std::fputs("usage: ui_probe window | empty | shot FILE | view [FILE] | table FILE | fixes FILE\n", stderr);
  return 2;
}
