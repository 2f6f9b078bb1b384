/*
 * Holds the pane's lines, their wrapping and the editing state behind MemoView. A line keeps its
 * bytes until it is first edited, then a UTF-16 copy. Wrap stores each line's row breaks for the
 * current column count, and first_row_ maps lines to rows, which RowSpan and RowOf search. Every
 * edit, including undo and redo, goes through Replace, which rewraps only the touched lines and
 * reindexes rows from the first of them.
 */
#include "ui/pane_text.h"

#include <algorithm>
#include <iterator>

#include "ui/shown_units.h"

namespace {

using Offset = PaneText::Offset;

// Rows break after spaces (a byte of the views' lines that shows as a
// space, or a space or tab of the user's text).
bool IsSpace(char16_t unit) { return unit == u' ' || unit == u'\t'; }
bool IsSpace(char byte) { return byte == ' '; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }
// Bytes never form surrogate pairs. This overload lets WrapChars treat byte and UTF-16 lines with
// the same code.
bool IsLowSurrogate(char) { return false; }

// The line ends of pasted or typed text, whichever convention, become line
// feeds, which separate the pane's lines.
std::u16string WithLineFeeds(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit == u'\r' || unit == u'\u2028' || unit == u'\u2029') {
      out += u'\n';
      if (unit == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    } else {
      out += unit;
    }
  }
  return out;
}

// There is always one piece more than there are line feeds. "a\nb\n" gives "a", "b" and "".
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t feed = text.find(u'\n', start);
    pieces.push_back(text.substr(start, feed == std::u16string_view::npos ? feed : feed - start));
    if (feed == std::u16string_view::npos) return pieces;
    start = feed + 1;
  }
}

Offset Units(std::u16string_view text) { return static_cast<Offset>(text.size()); }

}  // namespace

// There is always at least one line. first_row_ has one entry per line plus one: entry i is line
// i's first row, and the last entry is the row count.
PaneText::PaneText() : lines_(1), first_row_{0, 1} {}

// Rewrapping every line is needed because every break depends on the column count.
bool PaneText::SetColumns(int columns) {
  if (columns == columns_) return false;
  columns_ = columns;
  for (Line& line : lines_) Wrap(line);
  RowIndexFrom(0);
  return true;
}

void PaneText::SetLines(std::vector<std::string> lines) {
  lines_.clear();
  lines_.reserve(std::max<std::size_t>(1, lines.size()));
  for (std::string& bytes : lines) {
    lines_.push_back(Line{std::move(bytes), nullptr, {}});
    Wrap(lines_.back());
  }
  // An empty vector still leaves one empty line, which the row index and Clamped rely on.
  if (lines_.empty()) lines_.emplace_back();
  RowIndexFrom(0);
  // New text resets the cursor, the selection, the goal column and both undo stacks.
  cursor_ = anchor_ = Place{};
  goal_column_ = -1;
  undo_.clear();
  redo_.clear();
  last_edit_typed_ = false;
}

void PaneText::AppendLines(std::vector<std::string> lines) {
  if (lines.empty()) return;
  std::size_t next = 0;
  // A pane holding only one empty line has its first appended line replace that line rather than
  // follow it. Otherwise the row index is rebuilt from the first new line only.
  const Offset first_changed = lines_.size() == 1 && lines_[0].Size() == 0 ? 0 : LineCount();
  if (first_changed == 0) {
    lines_[0] = Line{std::move(lines[next++]), nullptr, {}};
    Wrap(lines_[0]);
  }
  lines_.reserve(lines_.size() + lines.size() - next);
  for (; next < lines.size(); ++next) {
    lines_.push_back(Line{std::move(lines[next]), nullptr, {}});
    Wrap(lines_.back());
  }
  RowIndexFrom(first_changed);
}

std::u16string PaneText::Slice(Offset line, Offset from, Offset to) const {
  std::u16string out;
  lines_[Index(line)].AppendTo(out, from, to);
  return out;
}

std::u16string PaneText::TextBetween(Place from, Place to) const {
  if (to <= from) return {};
  const Line& first = lines_[Index(from.line)];
  if (from.line == to.line) return Slice(from.line, from.offset, to.offset);
  // The total size is summed first so the result is allocated once. The lines are joined by line
  // feeds.
  Offset size = first.Size() - from.offset + to.offset;
  for (Offset line = from.line + 1; line < to.line; ++line) size += lines_[Index(line)].Size();
  std::u16string text;
  text.reserve(static_cast<std::size_t>(size + (to.line - from.line)));
  first.AppendTo(text, from.offset, first.Size());
  for (Offset line = from.line + 1; line < to.line; ++line) {
    const Line& whole = lines_[Index(line)];
    text += u'\n';
    whole.AppendTo(text, 0, whole.Size());
  }
  text += u'\n';
  lines_[Index(to.line)].AppendTo(text, 0, to.offset);
  return text;
}

PaneText::Row PaneText::RowSpan(std::int64_t row) const {
  const auto after = std::upper_bound(first_row_.begin(), first_row_.end(), row);
  const Offset line = std::clamp<Offset>(after - first_row_.begin() - 1, 0, LineCount() - 1);
  const Line& found = lines_[Index(line)];
  const auto k = static_cast<std::size_t>(row - first_row_[Index(line)]);
  const Offset start = k == 0 ? 0 : found.breaks[k - 1];
  const bool last = k >= found.breaks.size();
  return Row{line, start, last ? found.Size() : found.breaks[k], last};
}

std::u16string PaneText::RowText(std::int64_t row) const {
  if (row < 0 || row >= RowCount()) return {};
  const Row span = RowSpan(row);
  return Slice(span.line, span.start, span.end);
}

std::int64_t PaneText::RowOf(Place place) const {
  const std::vector<Offset>& breaks = lines_[Index(place.line)].breaks;
  // upper_bound assigns an offset equal to a break to the following row, where that character is
  // shown.
  return first_row_[Index(place.line)] + (std::upper_bound(breaks.begin(), breaks.end(), place.offset) - breaks.begin());
}

PaneText::Place PaneText::InRow(std::int64_t row, Offset column) const {
  const Row span = RowSpan(row);
  // A wrapped row's end offset is shown on the next row, so the place stops one before it.
  const Offset limit = span.last ? span.end : span.end - 1;
  return Clamped(Place{span.line, std::min(span.start + column, limit)});
}

PaneText::Place PaneText::Clamped(Place place) const {
  place.line = std::clamp<Offset>(place.line, 0, LineCount() - 1);
  const Line& line = lines_[Index(place.line)];
  place.offset = std::clamp<Offset>(place.offset, 0, line.Size());
  // A place between the halves of a surrogate pair moves back to the pair's start.
  if (place.offset > 0 && place.offset < line.Size() && IsLowSurrogate(line.At(place.offset)) &&
      IsHighSurrogate(line.At(place.offset - 1))) {
    --place.offset;
  }
  return place;
}

PaneText::Place PaneText::Next(Place place) const {
  const Line& line = lines_[Index(place.line)];
  if (place.offset < line.Size()) {
    const bool pair = IsHighSurrogate(line.At(place.offset)) && place.offset + 1 < line.Size() &&
                      IsLowSurrogate(line.At(place.offset + 1));
    return Place{place.line, place.offset + (pair ? 2 : 1)};
  }
  return place.line + 1 < LineCount() ? Place{place.line + 1, 0} : place;
}

PaneText::Place PaneText::Previous(Place place) const {
  // Stepping back one unit and clamping skips a whole surrogate pair.
  if (place.offset > 0) return Clamped(Place{place.line, place.offset - 1});
  return place.line > 0 ? Place{place.line - 1, LineSize(place.line - 1)} : place;
}

// The start of the next word, or of the next line at a line's end.
PaneText::Place PaneText::NextWord(Place place) const {
  const Line& line = lines_[Index(place.line)];
  // At a line's end the next word is the start of the next line.
  if (place.offset >= line.Size()) return Next(place);
  Offset at = place.offset;
  while (at < line.Size() && !IsSpace(line.At(at))) ++at;
  while (at < line.Size() && IsSpace(line.At(at))) ++at;
  return Place{place.line, at};
}

// The start of this or the previous word, or the end of the previous line
// at a line's start.
PaneText::Place PaneText::PreviousWord(Place place) const {
  if (place.offset == 0) return Previous(place);
  const Line& line = lines_[Index(place.line)];
  Offset at = place.offset;
  while (at > 0 && IsSpace(line.At(at - 1))) --at;
  while (at > 0 && !IsSpace(line.At(at - 1))) --at;
  return Place{place.line, at};
}

PaneText::Place PaneText::RowHome(Place place) const { return Place{place.line, RowSpan(RowOf(place)).start}; }

PaneText::Place PaneText::RowEnd(Place place) const {
  const Row row = RowSpan(RowOf(place));
  return Clamped(Place{place.line, row.last ? row.end : row.end - 1});
}

PaneText::Place PaneText::RowMove(Place place, std::int64_t rows) {
  const std::int64_t row = RowOf(place);
  // The goal column is set on the first vertical move and kept while SetCursor is told to keep it.
  // InRow clamps it to shorter rows.
  if (goal_column_ < 0) goal_column_ = place.offset - RowSpan(row).start;
  return InRow(std::clamp<std::int64_t>(row + rows, 0, RowCount() - 1), goal_column_);
}

std::u16string PaneText::SelectedText() const {
  const auto [from, to] = Selection();
  return TextBetween(from, to);
}

std::pair<Offset, Offset> PaneText::SelectedIn(Offset line, Offset start, Offset end) const {
  const auto [from, to] = Selection();
  // Lines outside the selection, or an empty selection, give {end, end}, an empty span.
  if (from == to || line < from.line || to.line < line) return {end, end};
  return {from.line < line ? start : std::clamp(from.offset, start, end),
          to.line > line ? end : std::clamp(to.offset, start, end)};
}

void PaneText::SetCursor(Place place, bool keep_anchor, bool keep_goal) {
  cursor_ = Clamped(place);
  if (!keep_anchor) anchor_ = cursor_;
  if (!keep_goal) goal_column_ = -1;
  // Any cursor move ends a typing run, so the next typed text starts a new undo step.
  last_edit_typed_ = false;
}

void PaneText::SelectAll() {
  anchor_ = Place{};
  SetCursor(End(), true);
}

bool PaneText::SelectRunAt(Place place) {
  place = Clamped(place);
  const Line& line = lines_[Index(place.line)];
  if (line.Size() == 0) return false;
  // A place at the line's end selects the run holding the last character.
  const Offset at = std::min(place.offset, line.Size() - 1);
  const bool space = IsSpace(line.At(at));
  Offset start = at;
  Offset end = at + 1;
  while (start > 0 && IsSpace(line.At(start - 1)) == space) --start;
  while (end < line.Size() && IsSpace(line.At(end)) == space) ++end;
  anchor_ = Place{place.line, start};
  SetCursor(Place{place.line, end}, true);
  return true;
}

bool PaneText::Replace(Place from, Place to, std::u16string_view text, Record record) {
  from = Clamped(from);
  to = Clamped(to);
  if (to < from) std::swap(from, to);
  // Nothing to remove and nothing to insert is no edit and is not recorded.
  if (from == to && text.empty()) return false;
  if (record != Record::None) {
    // Typed text that continues exactly where the last typed insertion ended joins that undo
    // entry. For example, typing "a" then "b" leaves one entry inserting "ab".
    const bool join = record == Record::Typing && last_edit_typed_ && from == to && !undo_.empty() &&
                      PlaceAfter(undo_.back().from, undo_.back().inserted) == from;
    if (join) {
      undo_.back().inserted += text;
    } else {
      undo_.push_back(Edit{from, TextBetween(from, to), std::u16string(text)});
    }
    // Any recorded edit makes the redone history unreachable.
    redo_.clear();
  }

  const std::vector<std::u16string_view> pieces = SplitLines(text);
  const std::size_t first = Index(from.line);
  // A line still held as bytes is converted to UTF-16 once, here, before it is edited.
  std::u16string& start = lines_[first].Edited();
  if (pieces.size() == 1 && from.line == to.line) {
    start.replace(static_cast<std::size_t>(from.offset), static_cast<std::size_t>(to.offset - from.offset), pieces[0]);
    Wrap(lines_[first]);
    cursor_ = Place{from.line, from.offset + Units(pieces[0])};
  } else {
    const Line& last = lines_[Index(to.line)];
    std::u16string tail;
    // The tail is copied before `start` is cut, since the last line may be the same line as
    // `start`.
    last.AppendTo(tail, to.offset, last.Size());
    start.resize(static_cast<std::size_t>(from.offset));
    start += pieces[0];
    std::vector<Line> added;
    for (std::size_t k = 1; k < pieces.size(); ++k) {
      added.push_back(Line{{}, std::make_unique<std::u16string>(pieces[k]), {}});
    }
    if (added.empty()) {
      cursor_ = Place{from.line, Units(start)};
      start += tail;
    } else {
      cursor_ = Place{from.line + static_cast<Offset>(added.size()), Units(*added.back().text)};
      *added.back().text += tail;
    }
    // The lines after the first one, up to and including the last line, are removed. New lines are
    // wrapped before insertion, so the index below sees final breaks.
    lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
    for (Line& line : added) Wrap(line);
    Wrap(lines_[first]);
    lines_.insert(lines_.begin() + from.line + 1, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
  }
  anchor_ = cursor_;
  // Rows before the first edited line keep their numbers.
  RowIndexFrom(from.line);
  goal_column_ = -1;
  last_edit_typed_ = record == Record::Typing;
  return true;
}

bool PaneText::Type(std::u16string_view text) {
  if (text.empty()) return false;
  const auto [from, to] = Selection();
  const std::u16string typed = WithLineFeeds(text);
  // Only plain typing with no selection and no line feed is recorded as Typing, so that only such
  // edits join.
  return Replace(from, to, typed,
                 from == to && typed.find(u'\n') == std::u16string::npos ? Record::Typing : Record::Edit);
}

bool PaneText::Paste(std::u16string_view text) {
  if (text.empty()) return false;
  const auto [from, to] = Selection();
  return Replace(from, to, WithLineFeeds(text), Record::Edit);
}

bool PaneText::DeleteSelection() {
  const auto [from, to] = Selection();
  return Replace(from, to, {}, Record::Edit);
}

bool PaneText::DeleteTo(Place other) {
  return HasSelection() ? DeleteSelection() : Replace(cursor_, other, {}, Record::Edit);
}

bool PaneText::Undo() { return Retrace(undo_, redo_, true); }

bool PaneText::Redo() { return Retrace(redo_, undo_, false); }

// Takes the last edit of `from` back, or makes it again, and files it on
// `to`.
bool PaneText::Retrace(std::vector<Edit>& from, std::vector<Edit>& to, bool back) {
  if (from.empty()) return false;
  Edit edit = std::move(from.back());
  from.pop_back();
  const std::u16string& now = back ? edit.inserted : edit.removed;
  const std::u16string& then = back ? edit.removed : edit.inserted;
  // Record::None keeps Replace from touching either stack while the edit is moved between them.
  // PlaceAfter gives the end of the text now in place.
  Replace(edit.from, PlaceAfter(edit.from, now), then, Record::None);
  to.push_back(std::move(edit));
  return true;
}

PaneText::Place PaneText::PlaceAfter(Place from, std::u16string_view text) {
  const std::size_t last_feed = text.rfind(u'\n');
  if (last_feed == std::u16string_view::npos) return Place{from.line, from.offset + Units(text)};
  // For example, from {2, 5} with "ab\ncd" gives {3, 2}: one line feed down, and the offset is the
  // length after it.
  return Place{from.line + static_cast<Offset>(std::count(text.begin(), text.end(), u'\n')),
               static_cast<Offset>(text.size() - last_feed - 1)};
}

void PaneText::Wrap(Line& line) const {
  line.breaks.clear();
  if (line.text) {
    WrapChars(line.breaks, line.text->data(), Units(*line.text));
  } else {
    WrapChars(line.breaks, line.bytes.data(), static_cast<Offset>(line.bytes.size()));
  }
}

// A row ends after its last space within the width; spaces at the end of a
// row hang past the edge. A row with no space breaks at the width, never
// inside a surrogate pair.
template <typename Char>
void PaneText::WrapChars(std::vector<Offset>& breaks, const Char* chars, Offset size) const {
  Offset start = 0;
  while (size - start > columns_) {
    const Offset edge = start + columns_;
    Offset next = edge;
    if (IsSpace(chars[edge])) {
      while (next < size && IsSpace(chars[next])) ++next;
      // When only spaces remain, no break is added and they hang past the edge.
      if (next == size) break;
    } else {
      Offset space = edge - 1;
      while (space >= start && !IsSpace(chars[space])) --space;
      if (space >= start) {
        next = space + 1;
      } else if (IsLowSurrogate(chars[edge]) && edge - 1 > start) {
        next = edge - 1;
      }
    }
    breaks.push_back(next);
    start = next;
  }
}

void PaneText::RowIndexFrom(Offset line) {
  first_row_.resize(lines_.size() + 1);
  first_row_[0] = 0;
  for (std::size_t i = Index(line); i < lines_.size(); ++i) {
    // Each line takes one row plus one per break. Entries before `line` are assumed to be current.
    first_row_[i + 1] = first_row_[i] + 1 + static_cast<std::int64_t>(lines_[i].breaks.size());
  }
}

PaneText::Offset PaneText::Line::Size() const {
  return text ? Units(*text) : static_cast<Offset>(bytes.size());
}

char16_t PaneText::Line::At(Offset offset) const {
  // Each byte shows as exactly one UTF-16 unit, so byte offsets and shown offsets agree.
  return text ? (*text)[static_cast<std::size_t>(offset)] : ShownUnit(bytes[static_cast<std::size_t>(offset)]);
}

void PaneText::Line::AppendTo(std::u16string& out, Offset from, Offset to) const {
  if (text) {
    out.append(*text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  } else {
    const std::size_t start = out.size();
    // The room is sized as one unit per byte, and WriteShown fills it in place.
    out.resize(start + static_cast<std::size_t>(to - from));
    WriteShown(std::string_view(bytes).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
               out.data() + start);
  }
}

std::u16string& PaneText::Line::Edited() {
  if (!text) {
    text = std::make_unique<std::u16string>(bytes.size(), u'\0');
    WriteShown(bytes, text->data());
    // After conversion the bytes are released; from then on only `text` is read.
    std::string().swap(bytes);
  }
  return *text;
}
