// Memo1, the text pane, in the window: lines of any length, painting, the
// keys and the mouse, and the views' binding to it. The text's own rules
// (rows, places, edits and undo) are tested without a window in
// pane_text_test.cpp.

#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QtTest/QTest>

#include "core/view_list.h"
#include "tests/ui_window.h"
#include "ui/memo_pane.h"

namespace {

// The text starts this many pixels inside the pane's viewport, as in a text
// document.
constexpr int kMargin = 4;

class PaneTest : public WindowTest {
 protected:
  MemoView& Memo() {
    if (!form) Open();
    return *form->Memo1;
  }
  qreal Cell() { return QFontMetricsF(Memo().font()).horizontalAdvance(QLatin1Char('0')); }
  int RowHeight() { return QFontMetrics(Memo().font()).height(); }
  // The middle of the cell of `column` in the `row`-th row in view.
  QPoint CellPoint(int row, int column) {
    return QPoint(kMargin + static_cast<int>((column + 0.5) * Cell()), kMargin + row * RowHeight() + RowHeight() / 2);
  }
  // The boundary before `column` in the `row`-th row in view.
  QPoint Boundary(int row, int column) {
    return QPoint(kMargin + static_cast<int>(std::lround(column * Cell())), kMargin + row * RowHeight() + RowHeight() / 2);
  }
  void Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
    for (const auto& [key, modifiers] : keys) QTest::keyClick(&Memo(), key, modifiers);
  }
};

}  // namespace

// A damaged guide page whose station name runs for 2,000,000 bytes: the
// view is shown whole, wraps, scrolls to its end and copies back whole.
// How fast, against the same bytes in short lines, is the benchmark's
// (bench/window_bench.cpp, pane/long and pane/short).
TEST_F(PaneTest, ATwoMillionByteLineIsShownScrolledAndCopiedWhole) {
  std::string name;
  for (int i = 0; name.size() < 2000000; ++i) name += static_cast<char>('A' + i % 26);
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", name) + Zap2ItStation("102", "4", "KNBC"));
  TForm1& window = Open();
  MemoView& memo = *window.Memo1;

  window.ShowZap2It->click();
  QCoreApplication::processEvents();

  chanxref::LinesPane expected;
  chanxref::ShowView(chanxref::ViewId::Zap2It, expected, {});
  ASSERT_EQ(expected.lines.size(), 4u);
  EXPECT_EQ(memo.Text(), PaneText(expected));
  const QString line = DecodeBytes(expected.lines[2]);
  ASSERT_EQ(line.size(), 2000000 + 15);

  // The name has no space: its rows are the width, its last row ends the
  // line; the rows put together are the line.
  const int c = memo.Columns();
  const qint64 rows = memo.RowCount() - 3;
  EXPECT_EQ(rows, (line.size() + c - 1) / c);
  QString joined;
  for (qint64 row = 2; row < 2 + rows; ++row) {
    const QString text = memo.RowText(row);
    if (row < 1 + rows) {
      ASSERT_EQ(text.size(), c) << "row " << row;
    }
    joined += text;
  }
  EXPECT_EQ(joined, line);

  QScrollBar* bar = memo.verticalScrollBar();
  EXPECT_EQ(bar->maximum(), memo.RowCount() - bar->pageStep());
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  const qint64 bottom = memo.RowAt(QPoint(5, memo.viewport()->height() - 1 - 2 * RowHeight()));
  EXPECT_EQ(bottom, memo.RowCount() - 2);
  EXPECT_TRUE(line.endsWith(memo.RowText(bottom)));

  QGuiApplication::clipboard()->clear();
  memo.setFocus();
  Keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}});
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied.size(), memo.Text().size());
  EXPECT_TRUE(copied == memo.Text());
  EXPECT_TRUE(copied.contains(QString::fromLatin1(name)));
}

// What the views write reaches the pane as lines, each byte as one
// character; a pane that was not cleared is added to.
TEST_F(PaneTest, TheViewsPaneReplacesOrExtendsTheLines) {
  MemoView& memo = Memo();
  MemoPane pane(&memo);
  pane.AddLine("added");
  pane.Flush();
  EXPECT_EQ(memo.Text(), "Memo1\nadded");
  pane.ClearPane();
  pane.AddLine(std::string("a\nb\0c", 5));
  pane.AddLine("");
  EXPECT_EQ(memo.Text(), "Memo1\nadded");
  pane.Flush();
  EXPECT_EQ(memo.LineCount(), 2);
  EXPECT_EQ(memo.Text(), QString::fromUtf16(u"a\u240Ab\u2400c\n"));
  pane.ClearPane();
  pane.Flush();
  EXPECT_EQ(memo.Text(), "");
  pane.AddLine("first");
  pane.Flush();
  EXPECT_EQ(memo.Text(), "first");
}

// Rows in view are painted in their cells: a selection's highlight covers
// exactly the selected cells, and nothing is drawn below the last row.
TEST_F(PaneTest, RowsArePaintedCellByCellWithTheSelection) {
  MemoView& memo = Memo();
  memo.SetLines({"0123456789", "abcdefghij"});
  memo.SetCursor({1, 2});
  memo.SetCursor({1, 5}, true);
  EXPECT_EQ(memo.SelectedText(), "cde");
  QCoreApplication::processEvents();
  const QImage image = memo.viewport()->grab().toImage();
  const QColor highlight = memo.palette().color(QPalette::Highlight);
  const QColor base = memo.viewport()->palette().color(QPalette::Base);
  for (int column = 0; column < 8; ++column) {
    const QPoint top_left = CellPoint(1, column) - QPoint(static_cast<int>(Cell() / 2) - 1, RowHeight() / 2 - 1);
    const bool selected = column >= 2 && column < 5;
    EXPECT_EQ(image.pixelColor(top_left) == highlight, selected) << "column " << column;
  }
  const auto inked = [&image, &base](QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (image.pixelColor(x, y) != base) return true;
      }
    }
    return false;
  };
  const int text_width = static_cast<int>(10 * Cell());
  EXPECT_TRUE(inked(QRect(kMargin, kMargin, text_width, RowHeight())));
  EXPECT_FALSE(inked(QRect(kMargin, kMargin + 2 * RowHeight(), text_width, 10 * RowHeight())));
  EXPECT_FALSE(inked(QRect(kMargin + text_width + 2, kMargin, 100, 2 * RowHeight())));
}

// Typing, line breaks, deleting, cutting, pasting and undoing, key by key.
TEST_F(PaneTest, TheUserTypesIntoThePane) {
  MemoView& memo = Memo();
  memo.SetLines({"one", "two"});
  memo.setFocus();
  struct Step {
    const char* name;
    std::function<void()> act;
    QString text;
    QString selected;
  };
  const std::vector<Step> steps = {
      {"type at the start", [&] { QTest::keyClicks(&memo, "x y"); }, "x yone\ntwo", ""},
      {"Enter breaks the line", [&] { Keys({{Qt::Key_Return, {}}}); }, "x y\none\ntwo", ""},
      {"keypad Enter too", [&] { Keys({{Qt::Key_Enter, Qt::KeypadModifier}}); }, "x y\n\none\ntwo", ""},
      {"Backspace joins lines", [&] { Keys({{Qt::Key_Backspace, {}}, {Qt::Key_Backspace, {}}}); }, "x yone\ntwo", ""},
      {"Delete at a line's end joins the next",
       [&] { Keys({{Qt::Key_End, {}}, {Qt::Key_Delete, {}}}); }, "x yonetwo", ""},
      {"Shift+Home selects to the row's start", [&] { Keys({{Qt::Key_Home, Qt::ShiftModifier}}); }, "x yonetwo",
       "x yone"},
      {"typing replaces the selection", [&] { QTest::keyClicks(&memo, "Z"); }, "Ztwo", ""},
      {"undo takes back the replacement", [&] { Keys({{Qt::Key_Z, Qt::ControlModifier}}); }, "x yonetwo", ""},
      {"undo goes back edit by edit, typed text at once",
       [&] { for (int i = 0; i < 6; ++i) Keys({{Qt::Key_Z, Qt::ControlModifier}}); }, "one\ntwo", ""},
      {"redo", [&] { Keys({{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}); }, "x yone\ntwo", ""},
      {"select across the line end",
       [&] {
         memo.SetCursor({0, 3});
         Keys({{Qt::Key_Down, Qt::ShiftModifier}});
       },
       "x yone\ntwo", "one\ntwo"},
      {"cut", [&] { Keys({{Qt::Key_X, Qt::ControlModifier}}); }, "x y", ""},
      {"paste with any line ends",
       [&] {
         QGuiApplication::clipboard()->setText("1\r\n2\r3\n");
         Keys({{Qt::Key_V, Qt::ControlModifier}});
       },
       "x y1\n2\n3\n", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(memo.Text(), step.text);
    EXPECT_EQ(memo.SelectedText(), step.selected);
  }
}

// Up and down go by rows of the wrapped line and keep their column; Home
// and End go to the ends of the row; a page moves the view with the cursor.
TEST_F(PaneTest, TheCursorKeysMoveByRowsOfWrappedLines) {
  MemoView& memo = Memo();
  const int c = memo.Columns();
  std::vector<std::string> lines = {std::string(c, 'a') + std::string(c, 'b') + "ccc", "short"};
  for (int i = 0; i < 200; ++i) lines.push_back(std::to_string(i));
  memo.SetLines(lines);
  memo.SetCursor({0, 10});
  Keys({{Qt::Key_Down, {}}});
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{0, c + 10}));
  Keys({{Qt::Key_Down, {}}});
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{0, 2 * c + 3}));
  Keys({{Qt::Key_Down, {}}});
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{1, 5}));
  Keys({{Qt::Key_Up, {}}, {Qt::Key_Up, {}}});
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{0, c + 10}));
  Keys({{Qt::Key_End, Qt::ShiftModifier}});
  EXPECT_EQ(memo.SelectedText(), QString(c - 11, u'b'));
  Keys({{Qt::Key_Home, {}}});
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{0, c}));

  const int page = memo.verticalScrollBar()->pageStep();
  EXPECT_EQ(memo.verticalScrollBar()->value(), 0);
  Keys({{Qt::Key_PageDown, {}}});
  EXPECT_EQ(memo.verticalScrollBar()->value(), page);
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{page - 1, 0}));  // row 1 + page
  Keys({{Qt::Key_End, Qt::ControlModifier}});
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{201, 3}));
  EXPECT_EQ(memo.verticalScrollBar()->value(), memo.verticalScrollBar()->maximum());
}

// A click puts the cursor at the nearest cell boundary, a drag selects, a
// double click selects a word, Shift+click extends.
TEST_F(PaneTest, TheMouseSelects) {
  MemoView& memo = Memo();
  memo.SetLines({"alpha beta gamma", "delta"});
  QWidget* viewport = memo.viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, Boundary(0, 6) + QPoint(2, 0));
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{0, 6}));
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, Boundary(1, 2) - QPoint(2, 0));
  EXPECT_EQ(memo.SelectedText(), "beta gamma\nde");
  QTest::mousePress(viewport, Qt::LeftButton, {}, Boundary(0, 0));
  QTest::mouseMove(viewport, Boundary(0, 3));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, Boundary(0, 3));
  EXPECT_EQ(memo.SelectedText(), "alp");
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellPoint(0, 12));
  EXPECT_EQ(memo.SelectedText(), "gamma");
  QTest::mouseClick(viewport, Qt::LeftButton, {}, CellPoint(5, 40));
  EXPECT_EQ(memo.Cursor(), (MemoView::Place{1, 5}));
}
