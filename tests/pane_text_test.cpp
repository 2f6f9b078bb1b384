// Memo1's text without the window: rows at a width, places, the selection,
// edits and their undo. No Qt is linked; the window's own tests
// (ui_pane_test.cpp) drive the same model through keys, the mouse and
// painting.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/pane_text.h"

using Place = PaneText::Place;
using Record = PaneText::Record;

void PrintTo(const Place& place, std::ostream* out) { *out << '{' << place.line << ", " << place.offset << '}'; }

namespace {

std::vector<std::u16string> Rows(const PaneText& text) {
  std::vector<std::u16string> rows;
  for (std::int64_t row = 0; row < text.RowCount(); ++row) rows.push_back(text.RowText(row));
  return rows;
}

// ASCII bytes as the units they show as.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

PaneText Wrapped(int columns, std::vector<std::string> lines) {
  PaneText text;
  text.SetColumns(columns);
  text.SetLines(std::move(lines));
  return text;
}

}  // namespace

// A row holds up to Columns() characters and ends after its last space;
// spaces at the break hang past the edge; a row without a space breaks at
// the width. The lines wrap the same whether they are still the views'
// bytes or text the user has edited, except that a tab byte shows as a
// character like any other while a typed tab is a space.
TEST(PaneTextTest, LinesWrapAtTheWidthAfterTheLastSpace) {
  const std::string a(10, 'a');
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::u16string> rows;         // as bytes
    std::vector<std::u16string> edited_rows;  // as text, when they differ
  };
  const Case cases[] = {
      {"exactly the width", a, {Wide(a)}, {}},
      {"one more, no space", a + "b", {Wide(a), u"b"}, {}},
      {"a space at the edge hangs", a + " b", {Wide(a + " "), u"b"}, {}},
      {"a run of spaces at the edge hangs", "aaaaaaaa     b", {u"aaaaaaaa     ", u"b"}, {}},
      {"spaces to the line's end hang", a + "   ", {Wide(a + "   ")}, {}},
      {"break after the last space", "aaaa bbbbbbb", {u"aaaa ", u"bbbbbbb"}, {}},
      {"spaces alone before a long word", "  " + a + a, {u"  ", Wide(a), Wide(a)}, {}},
      {"two spaces inside the row", "x y " + a, {u"x y ", Wide(a)}, {}},
      {"a tab", "aaaaaax\tyybbbbb", {u"aaaaaax\u2409yy", u"bbbbb"}, {u"aaaaaax\t", u"yybbbbb"}},
      {"an empty line is one row", "", {u""}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PaneText text = Wrapped(10, {test.line});
    EXPECT_EQ(Rows(text), test.rows);
    text.SetLines({});
    ASSERT_TRUE(test.line.empty() || text.Replace({}, {}, Wide(test.line), Record::Edit));
    EXPECT_EQ(Rows(text), test.edited_rows.empty() ? test.rows : test.edited_rows);
  }

  PaneText text = Wrapped(10, {a + a + "b", "", "short"});
  EXPECT_EQ(Rows(text), (std::vector<std::u16string>{Wide(a), Wide(a), u"b", u"", u"short"}));
  EXPECT_EQ(text.RowCount(), 5);

  // A character that needs two UTF-16 units is never cut at the width.
  text.SetLines({"aaaaaaaaab"});
  text.SetCursor({0, 9});
  ASSERT_TRUE(text.Type(u"\U0001F600"));
  EXPECT_EQ(Rows(text), (std::vector<std::u16string>{u"aaaaaaaaa", u"\U0001F600b"}));

  // A new width wraps every line again.
  EXPECT_TRUE(text.SetColumns(12));
  EXPECT_FALSE(text.SetColumns(12));
  EXPECT_EQ(Rows(text), (std::vector<std::u16string>{u"aaaaaaaaa\U0001F600b"}));
}

// Each byte is one character, read through the window's code page with
// control bytes as their pictures, also once the line is edited; the text
// is the lines joined by line feeds.
TEST(PaneTextTest, BytesReadAsOneCharacterEach) {
  PaneText text;
  text.SetLines({std::string("A\0\x80\n", 4), "\xE9"});
  EXPECT_EQ(text.Text(), u"A\u2400\u20AC\u240A\n\u00E9");
  text.SetCursor({0, 4});
  ASSERT_TRUE(text.Type(u"b"));
  EXPECT_EQ(text.Text(), u"A\u2400\u20AC\u240Ab\n\u00E9");
}

// An empty pane takes the first appended line into its one empty line;
// otherwise lines go after the last, and their rows are counted on.
TEST(PaneTextTest, AppendedLinesFollowTheLast) {
  PaneText text = Wrapped(4, {});
  EXPECT_EQ(text.LineCount(), 1);
  text.AppendLines({"one", "twotwo"});
  EXPECT_EQ(text.Text(), u"one\ntwotwo");
  text.AppendLines({"x"});
  EXPECT_EQ(text.Text(), u"one\ntwotwo\nx");
  EXPECT_EQ(Rows(text), (std::vector<std::u16string>{u"one", u"twot", u"wo", u"x"}));
  text.SetLines({""});
  text.AppendLines({"y"});
  EXPECT_EQ(text.Text(), u"y");
}

// Steps between characters never split a surrogate pair; words are runs of
// non-spaces; at a line's end or start a step crosses to the next or
// previous line, and at the ends of the text it stays.
TEST(PaneTextTest, PlacesStepOverPairsWordsAndLineEnds) {
  PaneText text;
  ASSERT_TRUE(text.Replace({}, {}, u"ab \U0001F600c  de\nxy", Record::Edit));
  struct Case {
    const char* name;
    Place (PaneText::*step)(Place) const;
    Place from;
    Place to;
  };
  const Case cases[] = {
      {"next over a pair", &PaneText::Next, {0, 3}, {0, 5}},
      {"previous over a pair", &PaneText::Previous, {0, 5}, {0, 3}},
      {"next at a line's end", &PaneText::Next, {0, 10}, {1, 0}},
      {"previous at a line's start", &PaneText::Previous, {1, 0}, {0, 10}},
      {"next at the end stays", &PaneText::Next, {1, 2}, {1, 2}},
      {"previous at the start stays", &PaneText::Previous, {0, 0}, {0, 0}},
      {"next word skips the spaces after", &PaneText::NextWord, {0, 3}, {0, 8}},
      {"next word at a line's end", &PaneText::NextWord, {0, 10}, {1, 0}},
      {"previous word from inside", &PaneText::PreviousWord, {0, 9}, {0, 8}},
      {"previous word over spaces", &PaneText::PreviousWord, {0, 8}, {0, 3}},
      {"previous word at a line's start", &PaneText::PreviousWord, {1, 0}, {0, 10}},
      {"clamped out of a pair", &PaneText::Clamped, {0, 4}, {0, 3}},
      {"clamped into the text", &PaneText::Clamped, {7, 9}, {1, 2}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ((text.*test.step)(test.from), test.to);
  }
}

// Up and down go by rows of the wrapped line and keep the column the run
// of such moves started from; any other move forgets it. A row that wraps
// ends before the character where the next row starts.
TEST(PaneTextTest, RowMovesKeepTheirColumn) {
  PaneText text = Wrapped(10, {std::string(10, 'a') + std::string(10, 'b') + "ccc", "short"});
  ASSERT_EQ(text.RowCount(), 4);
  text.SetCursor({0, 3});
  const auto move = [&text](std::int64_t rows) { text.SetCursor(text.RowMove(text.Cursor(), rows), false, true); };
  move(1);
  EXPECT_EQ(text.Cursor(), (Place{0, 13}));
  move(1);
  EXPECT_EQ(text.Cursor(), (Place{0, 23}));
  move(1);
  EXPECT_EQ(text.Cursor(), (Place{1, 3}));
  move(-2);
  EXPECT_EQ(text.Cursor(), (Place{0, 13}));
  move(-5);
  EXPECT_EQ(text.Cursor(), (Place{0, 3}));

  // The column outlives a shorter row on the way.
  text.SetCursor({0, 9});
  move(2);
  EXPECT_EQ(text.Cursor(), (Place{0, 23}));
  move(-1);
  EXPECT_EQ(text.Cursor(), (Place{0, 19}));
  EXPECT_EQ(text.RowHome(text.Cursor()), (Place{0, 10}));
  EXPECT_EQ(text.RowEnd({0, 12}), (Place{0, 19}));
  EXPECT_EQ(text.RowEnd({0, 21}), (Place{0, 23}));
  EXPECT_EQ(text.RowOf({0, 10}), 1);
  EXPECT_EQ(text.InRow(0, 99), (Place{0, 9}));
  EXPECT_EQ(text.InRow(3, 99), (Place{1, 5}));
}

// The selection's part of each row, as painted, and a double click's run
// of spaces or of other characters.
TEST(PaneTextTest, TheSelectionCoversRowsAndRuns) {
  PaneText text = Wrapped(10, {std::string(20, 'a'), "bbbbb", "ccc", "d"});
  text.SetCursor({2, 2});
  text.SetCursor({0, 3}, true);
  EXPECT_EQ(text.SelectedText(), std::u16string(17, u'a') + u"\nbbbbb\ncc");
  EXPECT_EQ(text.SelectedIn(0, 0, 10), (std::pair<PaneText::Offset, PaneText::Offset>{3, 10}));
  EXPECT_EQ(text.SelectedIn(0, 10, 20), (std::pair<PaneText::Offset, PaneText::Offset>{10, 20}));
  EXPECT_EQ(text.SelectedIn(1, 0, 5), (std::pair<PaneText::Offset, PaneText::Offset>{0, 5}));
  EXPECT_EQ(text.SelectedIn(2, 0, 3), (std::pair<PaneText::Offset, PaneText::Offset>{0, 2}));
  EXPECT_EQ(text.SelectedIn(3, 0, 1), (std::pair<PaneText::Offset, PaneText::Offset>{1, 1}));

  text.SetLines({"alpha  beta", ""});
  ASSERT_TRUE(text.SelectRunAt({0, 6}));
  EXPECT_EQ(text.SelectedText(), u"  ");
  ASSERT_TRUE(text.SelectRunAt({0, 2}));
  EXPECT_EQ(text.SelectedText(), u"alpha");
  ASSERT_TRUE(text.SelectRunAt({0, 11}));
  EXPECT_EQ(text.SelectedText(), u"beta");
  EXPECT_FALSE(text.SelectRunAt({1, 0}));
  text.SelectAll();
  EXPECT_EQ(text.SelectedText(), u"alpha  beta\n");
}

// Typing, pasting and deleting: where the text and the cursor end up, and
// what one undo takes back.
TEST(PaneTextTest, EditsAndWhatUndoTakesBack) {
  PaneText text = Wrapped(10, {"one", "two"});
  struct Step {
    const char* name;
    std::function<bool()> act;
    std::u16string text;
    Place cursor;
  };
  const std::vector<Step> steps = {
      {"type", [&] { return text.Type(u"x") && text.Type(u"y"); }, u"xyone\ntwo", {0, 2}},
      {"a line break is an edit of its own", [&] { return text.Type(u"\r\n"); }, u"xy\none\ntwo", {1, 0}},
      {"undo takes back the line break", [&] { return text.Undo(); }, u"xyone\ntwo", {0, 2}},
      {"typed characters go back together", [&] { return text.Undo(); }, u"one\ntwo", {0, 0}},
      {"redo", [&] { return text.Redo(); }, u"xyone\ntwo", {0, 2}},
      {"paste with any line ends",
       [&] { return text.Paste(u"1\r\n2\r3\u20294\u2028"); }, u"xy1\n2\n3\n4\none\ntwo", {4, 0}},
      {"a new edit ends redo", [&] { return text.Undo() && text.Type(u"z") && !text.Redo(); }, u"xyzone\ntwo", {0, 3}},
      {"typing replaces the selection",
       [&] {
         text.SetCursor({0, 1});
         text.SetCursor({1, 1}, true);
         return text.Type(u"Q");
       },
       u"xQwo", {0, 2}},
      {"the replaced selection is an edit of its own", [&] { return text.Undo(); }, u"xyzone\ntwo", {1, 1}},
      {"delete to a place across the line end joins the lines",
       [&] {
         text.SetCursor({0, 6});
         return text.DeleteTo(text.Next(text.Cursor()));
       },
       u"xyzonetwo", {0, 6}},
      {"delete backwards", [&] { return text.DeleteTo(text.PreviousWord(text.Cursor())); }, u"two", {0, 0}},
      {"nothing to delete", [&] { return !text.DeleteTo(text.Cursor()) && !text.Type(u"") && !text.Paste(u""); },
       u"two", {0, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_TRUE(step.act());
    EXPECT_EQ(text.Text(), step.text);
    EXPECT_EQ(text.Cursor(), step.cursor);
    EXPECT_FALSE(text.HasSelection());
  }
}

// Any run of edits undoes back to the text it started from and redoes to
// where it ended, rows included.
TEST(PaneTextTest, UndoAndRedoRetraceEveryEdit) {
  PaneText text = Wrapped(6, {"alpha beta", "gamma", "delta epsilon", "zeta"});
  const std::u16string start = text.Text();
  const std::vector<std::u16string> start_rows = Rows(text);
  ASSERT_TRUE(text.Replace({0, 3}, {2, 4}, u"ONE\nTWO\n\nTHREE", Record::Edit));
  ASSERT_TRUE(text.Replace({1, 0}, {4, 2}, u"", Record::Edit));
  ASSERT_TRUE(text.Replace({0, 0}, {0, 0}, u"a very long word\n", Record::Typing));
  ASSERT_TRUE(text.Replace({3, 0}, {2, 1}, u"\U0001F600", Record::Edit));
  const std::u16string end = text.Text();
  const std::vector<std::u16string> end_rows = Rows(text);
  ASSERT_NE(end, start);

  int undone = 0;
  while (text.Undo()) ++undone;
  EXPECT_EQ(undone, 4);
  EXPECT_EQ(text.Text(), start);
  EXPECT_EQ(Rows(text), start_rows);
  while (text.Redo()) {
  }
  EXPECT_EQ(text.Text(), end);
  EXPECT_EQ(Rows(text), end_rows);
}
