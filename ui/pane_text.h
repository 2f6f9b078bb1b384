#pragma once
// The text of the window's pane apart from any window: its lines, their
// rows at a number of columns, places in it, the cursor and the selection,
// and the one way it changes (Replace) with its undo record. The widget
// (ui/memo_view.h) maps rows to pixels, paints them and turns keys and the
// mouse into these calls; nothing here knows of pixels, fonts or Qt.
//
// Lines are kept as the views wrote them, Windows-1252 bytes, and read one
// UTF-16 unit per byte (ui/shown_units.h) only where they are asked for; a
// line the user edits becomes UTF-16 text. Offsets count UTF-16 units,
// which for a line not yet edited are its bytes.
//
// Every character takes one cell, so wrapping is arithmetic: a row holds up
// to Columns() characters and breaks after its last space, or at the width
// when there is none, never inside a surrogate pair; spaces at a break hang
// past the edge, as in a word processor. A line's rows are worked out once
// when it is set or edited, in one pass that looks back only over each
// row's last word, so a text costs time in proportion to its characters
// whatever the shape of its lines.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PaneText {
 public:
  using Offset = std::ptrdiff_t;

  // A place between two characters: the line, and the characters before it
  // in that line.
  struct Place {
    Offset line = 0;
    Offset offset = 0;
    auto operator<=>(const Place&) const = default;
  };
  // One row: characters [start, end) of a line.
  struct Row {
    Offset line;
    Offset start;
    Offset end;
    bool last;  // the line's last row
  };
  // How an edit goes on the undo list: not at all (undo and redo), as an
  // edit of its own, or joined to the typing just before it.
  enum class Record { None, Edit, Typing };

  // One empty line, one column.
  PaneText();

  // Rewraps every line when the width changes; says whether it did.
  bool SetColumns(int columns);
  int Columns() const { return columns_; }

  // Replaces the text by `lines` of bytes, with the cursor at the start and
  // nothing to undo.
  void SetLines(std::vector<std::string> lines);
  // Adds `lines` after the last line; an empty text takes the first of them
  // into its one empty line.
  void AppendLines(std::vector<std::string> lines);

  Offset LineCount() const { return static_cast<Offset>(lines_.size()); }
  Offset LineSize(Offset line) const { return lines_[Index(line)].Size(); }
  // Characters [from, to) of a line.
  std::u16string Slice(Offset line, Offset from, Offset to) const;
  // The lines joined by line feeds.
  std::u16string Text() const { return TextBetween(Place{}, End()); }
  std::u16string TextBetween(Place from, Place to) const;

  // All lines wrapped.
  std::int64_t RowCount() const { return first_row_.back(); }
  Row RowSpan(std::int64_t row) const;
  std::u16string RowText(std::int64_t row) const;
  std::int64_t RowOf(Place place) const;
  // The place `column` cells into `row`, or its last place: a row that
  // wraps ends before its last character, where the next row starts.
  Place InRow(std::int64_t row, Offset column) const;

  Place End() const { return Place{LineCount() - 1, lines_.back().Size()}; }
  // Within the text and never between the halves of a surrogate pair.
  Place Clamped(Place place) const;
  Place Next(Place place) const;
  Place Previous(Place place) const;
  Place NextWord(Place place) const;
  Place PreviousWord(Place place) const;
  Place RowHome(Place place) const;
  Place RowEnd(Place place) const;
  // `rows` up or down, in the column the run of such moves started from.
  Place RowMove(Place place, std::int64_t rows);

  Place Cursor() const { return cursor_; }
  bool HasSelection() const { return anchor_ != cursor_; }
  // The selection's ends in order.
  std::pair<Place, Place> Selection() const { return std::minmax(anchor_, cursor_); }
  std::u16string SelectedText() const;
  // The selected part of characters [start, end) of `line`: (end, end)
  // when none is.
  std::pair<Offset, Offset> SelectedIn(Offset line, Offset start, Offset end) const;
  // Moves the cursor, and the anchor with it unless `keep_anchor`; a move
  // ends a run of up and down moves unless `keep_goal`, and ends typing.
  void SetCursor(Place place, bool keep_anchor = false, bool keep_goal = false);
  void SelectAll();
  // Selects the run of spaces or of other characters at `place`; false on an
  // empty line, which has none.
  bool SelectRunAt(Place place);

  // The edits. Each says whether the text changed; after one, the cursor
  // stands after the new text and nothing is selected.
  //
  // Replaces [from, to) by `text`, whose lines are separated by line feeds.
  bool Replace(Place from, Place to, std::u16string_view text, Record record);
  // Text typed in place of the selection, with its line ends made line
  // feeds: characters typed one after another are undone together, a line
  // break or a replaced selection is an edit of its own.
  bool Type(std::u16string_view text);
  // Text pasted in place of the selection, with its line ends made line
  // feeds, as an edit of its own.
  bool Paste(std::u16string_view text);
  bool DeleteSelection();
  // The selection, or when there is none the characters between the cursor
  // and `other`.
  bool DeleteTo(Place other);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();

 private:
  struct Line {
    std::string bytes;                     // until edited
    std::unique_ptr<std::u16string> text;  // once edited
    std::vector<Offset> breaks;            // where its second and later rows start

    Offset Size() const;
    char16_t At(Offset offset) const;
    void AppendTo(std::u16string& out, Offset from, Offset to) const;
    // The line as text, for an edit.
    std::u16string& Edited();
  };
  // An edit, kept to be undone: `removed` stood at `from`, `inserted`
  // stands there now.
  struct Edit {
    Place from;
    std::u16string removed;
    std::u16string inserted;
  };

  static std::size_t Index(Offset line) { return static_cast<std::size_t>(line); }
  static Place PlaceAfter(Place from, std::u16string_view text);
  bool Retrace(std::vector<Edit>& from, std::vector<Edit>& to, bool back);
  void Wrap(Line& line) const;
  template <typename Char>
  void WrapChars(std::vector<Offset>& breaks, const Char* chars, Offset size) const;
  void RowIndexFrom(Offset line);

  std::vector<Line> lines_;             // never empty
  std::vector<std::int64_t> first_row_;  // per line, then the row count
  int columns_ = 1;
  Place cursor_;
  Place anchor_;
  Offset goal_column_ = -1;  // kept by up and down moves
  std::vector<Edit> undo_;
  std::vector<Edit> redo_;
  bool last_edit_typed_ = false;  // typing goes on joining that edit
};
