// The window on a small screen, and without any. The small-screen suite
// runs in a process of its own whose offscreen screen is 1366 x 768
// (tests/screens/offscreen-1366x768.json, ctest's ui_small_screen_tests);
// every other window test runs on a 1920 x 1080 screen.

#include <QScreen>
#include <QScrollBar>
#include <QtTest/QTest>

#include <string>
#include <vector>

#include "tests/test_util.h"
#include "tests/ui_window.h"
#include "ui/table_window.h"

namespace {

class SmallScreen : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768))
        << "run this suite with QT_QPA_PLATFORM=offscreen:configfile=tests/screens/offscreen-1366x768.json";
  }

  // Every visible control of `window`, and the window's frame, lie on the
  // screen's available area.
  static void ExpectOnScreen(QWidget& window) {
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << window.objectName().toStdString() << " at " << frame.x() << ","
                                        << frame.y() << ", " << frame.width() << " x " << frame.height();
    for (QWidget* control : window.findChildren<QWidget*>()) {
      if (!control->isVisible() || control->isWindow()) continue;
      const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
      EXPECT_TRUE(screen.contains(global)) << control->objectName().toStdString() << " of "
                                           << window.objectName().toStdString();
    }
  }
};

}  // namespace

// The form is 846 pixels high, more than the screen has: the window opens
// lower than the form, the pane with it, and the pane scrolls the rest; the
// controls left of it, the report controls and the status line are all on
// the screen, and so is the fixes' table window.
TEST_F(SmallScreen, EveryControlIsOnTheScreen) {
  TForm1& window = OpenOnSamples();
  EXPECT_LT(window.height(), 846);
  EXPECT_EQ(window.width(), 1119);
  EXPECT_LT(window.Memo1->height(), 769);
  ExpectOnScreen(window);
  EXPECT_TRUE(window.LoadSummary->isVisible());

  window.ShowZap2It->click();
  QScrollBar* scroll = window.Memo1->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0);
  scroll->setValue(scroll->maximum());
  EXPECT_EQ(scroll->value(), scroll->maximum());

  window.ReportComboBox->setCurrentIndex(3);
  window.ShowReport->click();
  window.OpenAsTable->click();
  auto* grid = window.findChild<TableWindow*>();
  ASSERT_NE(grid, nullptr);
  QCoreApplication::processEvents();
  ExpectOnScreen(*grid);
  EXPECT_TRUE(grid->FixLine->isVisible());
  EXPECT_TRUE(watcher.boxes.empty());
}

// Without a display the window program says so in one line and ends with
// status 1, not with Qt's abort.
TEST(NoDisplay, TheWindowProgramEndsWithOneLine) {
  struct Case {
    std::vector<std::string> environment;  // for env(1)
    std::string err;
  };
  const Case cases[] = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
       "chanxref: no display (DISPLAY and WAYLAND_DISPLAY are unset); chanxref-cli prints the same tables\n"},
      {{"-u", "WAYLAND_DISPLAY", "DISPLAY=:9999"},
       "chanxref: no display (cannot open DISPLAY=:9999); chanxref-cli prints the same tables\n"},
  };
  const chanxref::test::TempDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> args = {"-u", "QT_QPA_PLATFORM"};
    args.insert(args.end(), c.environment.begin(), c.environment.end());
    args.push_back(CHANXREF_APP_PATH);
    const chanxref::test::CliRun run = chanxref::test::RunProgram(folder.Root(), "/usr/bin/env", args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}
