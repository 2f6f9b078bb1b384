#include "ui/memo_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "ui/cp1252.h"

namespace {

// Between the frame and the text, as around a text document.
constexpr int kMargin = 4;
// Rows scrolled per tick while a selection is dragged past the pane's edge.
constexpr int kDragScrollMs = 50;

// Rows break after spaces (a byte of the views' lines that decodes to a
// space, or a space or tab of the user's text).
bool IsSpace(QChar c) { return c == u' ' || c == u'\t'; }
bool IsSpace(char byte) { return byte == ' '; }
bool IsLowSurrogate(QChar c) { return c.isLowSurrogate(); }
bool IsLowSurrogate(char) { return false; }

// The line ends of pasted or typed text, whichever convention, become line
// feeds, which separate the pane's lines.
QString WithLineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  text.replace(QChar(QChar::ParagraphSeparator), u'\n');
  text.replace(QChar(QChar::LineSeparator), u'\n');
  return text;
}

bool IsTypedText(const QString& text) {
  if (text.isEmpty()) return false;
  const char32_t first = text.toUcs4().value(0);
  return QChar::isPrint(first) || QChar::category(first) == QChar::Other_Format;
}

}  // namespace

MemoView::MemoView(QWidget* parent) : QAbstractScrollArea(parent), lines_(1), first_row_{0, 1} {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(1);
  UpdateMetrics();
}

void MemoView::SetLines(std::vector<std::string> lines) {
  lines_.clear();
  lines_.reserve(std::max<std::size_t>(1, lines.size()));
  for (std::string& bytes : lines) {
    lines_.push_back(Line{std::move(bytes), nullptr, {}});
    Wrap(lines_.back());
  }
  if (lines_.empty()) lines_.emplace_back();
  RowIndexFrom(0);
  cursor_ = anchor_ = Place{};
  goal_column_ = -1;
  undo_.clear();
  redo_.clear();
  last_edit_typed_ = false;
  UpdateScrollBar();
  verticalScrollBar()->setValue(0);
  viewport()->update();
  emit TextChanged();
}

void MemoView::AppendLines(std::vector<std::string> lines) {
  if (lines.empty()) return;
  // An empty pane takes the first line into its one empty line.
  std::size_t next = 0;
  const qsizetype first_changed = lines_.size() == 1 && lines_[0].Size() == 0 ? 0 : LineCount();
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
  UpdateScrollBar();
  viewport()->update();
  emit TextChanged();
}

QString MemoView::Text() const { return TextBetween(Place{}, End()); }

QString MemoView::RowText(qint64 row) const {
  if (row < 0 || row >= RowCount()) return {};
  const Row span = RowSpan(row);
  return lines_[static_cast<std::size_t>(span.line)].Slice(span.start, span.end);
}

qint64 MemoView::RowAt(QPoint point) const {
  const qint64 row = FirstRow() + static_cast<qint64>(std::floor((point.y() - kMargin) / double(row_height_)));
  return std::clamp<qint64>(row, 0, RowCount() - 1);
}

QString MemoView::SelectedText() const {
  const auto [from, to] = std::minmax(anchor_, cursor_);
  return TextBetween(from, to);
}

void MemoView::SetCursor(Place place, bool keep_anchor) {
  cursor_ = Clamped(place);
  if (!keep_anchor) anchor_ = cursor_;
  AfterCursorMove();
  EnsureCursorVisible();
}

// The view stays where it is.
void MemoView::SelectAll() {
  anchor_ = Place{};
  cursor_ = End();
  AfterCursorMove();
}

void MemoView::Copy() const {
  if (anchor_ != cursor_) QGuiApplication::clipboard()->setText(SelectedText());
}

void MemoView::Cut() {
  if (anchor_ == cursor_) return;
  Copy();
  DeleteSelection();
}

void MemoView::Paste() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return;
  const auto [from, to] = std::minmax(anchor_, cursor_);
  Replace(from, to, WithLineFeeds(text), Record::Edit);
}

void MemoView::Undo() {
  if (undo_.empty()) return;
  Edit edit = std::move(undo_.back());
  undo_.pop_back();
  Replace(edit.from, PlaceAfter(edit.from, edit.inserted), edit.removed, Record::None);
  redo_.push_back(std::move(edit));
}

void MemoView::Redo() {
  if (redo_.empty()) return;
  Edit edit = std::move(redo_.back());
  redo_.pop_back();
  Replace(edit.from, PlaceAfter(edit.from, edit.removed), edit.inserted, Record::None);
  undo_.push_back(std::move(edit));
}

bool MemoView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Editing keys belong to the pane while it has the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == QKeySequence::Copy || key == QKeySequence::Cut || key == QKeySequence::Paste ||
        key == QKeySequence::SelectAll || key == QKeySequence::Undo || key == QKeySequence::Redo ||
        (IsTypedText(key->text()) && !(key->modifiers() & Qt::ControlModifier))) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void MemoView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QRect area = event->rect();
  const qint64 top = FirstRow();
  const qint64 first = top + std::max(0, (area.top() - kMargin) / row_height_);
  const qint64 end = std::min(RowCount(), top + std::max(0, (area.bottom() - kMargin) / row_height_ + 1));
  for (qint64 row = first; row < end; ++row) {
    DrawRow(painter, RowSpan(row), kMargin + static_cast<qreal>(row - top) * row_height_);
  }
  if (caret_shown_ && hasFocus()) painter.fillRect(CaretRect(), palette().color(QPalette::WindowText));
}

void MemoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateMetrics();
}

void MemoView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateMetrics();
}

void MemoView::keyPressEvent(QKeyEvent* event) {
  const bool selection = anchor_ != cursor_;
  if (event == QKeySequence::SelectAll) {
    SelectAll();
  } else if (event == QKeySequence::Copy) {
    Copy();
  } else if (event == QKeySequence::Cut) {
    Cut();
  } else if (event == QKeySequence::Paste) {
    Paste();
  } else if (event == QKeySequence::Undo) {
    Undo();
  } else if (event == QKeySequence::Redo) {
    Redo();
  } else if (MoveKey(event)) {
  } else if (event == QKeySequence::Delete) {
    if (selection) {
      DeleteSelection();
    } else {
      Replace(cursor_, Next(cursor_), QString(), Record::Edit);
    }
  } else if (event == QKeySequence::DeleteEndOfWord) {
    if (selection) {
      DeleteSelection();
    } else {
      Replace(cursor_, NextWord(cursor_), QString(), Record::Edit);
    }
  } else if (event == QKeySequence::DeleteStartOfWord) {
    if (selection) {
      DeleteSelection();
    } else {
      Replace(PreviousWord(cursor_), cursor_, QString(), Record::Edit);
    }
  } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
    if (selection) {
      DeleteSelection();
    } else {
      Replace(Previous(cursor_), cursor_, QString(), Record::Edit);
    }
  } else if (event == QKeySequence::InsertParagraphSeparator || event == QKeySequence::InsertLineSeparator) {
    InsertTyped(QStringLiteral("\n"));
  } else if (IsTypedText(event->text()) && !(event->modifiers() & Qt::ControlModifier)) {
    InsertTyped(event->text());
  } else {
    event->ignore();
    return;
  }
  event->accept();
}

void MemoView::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) InsertTyped(event->commitString());
  event->accept();
}

QVariant MemoView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return CaretRect().translated(viewport()->pos());
    case Qt::ImFont: return font();
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void MemoView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    SetCursor(PlaceAt(point), event->modifiers() & Qt::ShiftModifier);
    dragging_ = true;
  } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
    SetCursor(PlaceAt(point));
    if (!text.isEmpty()) Replace(cursor_, cursor_, WithLineFeeds(text), Record::Edit);
  }
}

void MemoView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  drag_point_ = event->position().toPoint();
  SetCursor(PlaceAt(drag_point_), true);
  if (viewport()->rect().contains(drag_point_)) {
    drag_scroll_.stop();
  } else if (!drag_scroll_.isActive()) {
    drag_scroll_.start(kDragScrollMs, this);
  }
}

void MemoView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  drag_scroll_.stop();
  OfferSelection();
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Place place = PlaceAt(event->position().toPoint());
  const Line& line = lines_[static_cast<std::size_t>(place.line)];
  if (line.Size() == 0) return;
  // The run of spaces or of other characters under the point.
  const qsizetype at = std::min(place.offset, line.Size() - 1);
  const bool space = IsSpace(line.At(at));
  qsizetype start = at;
  qsizetype end = at + 1;
  while (start > 0 && IsSpace(line.At(start - 1)) == space) --start;
  while (end < line.Size() && IsSpace(line.At(end)) == space) ++end;
  anchor_ = Place{place.line, start};
  cursor_ = Place{place.line, end};
  dragging_ = false;
  AfterCursorMove();
  OfferSelection();
}

void MemoView::contextMenuEvent(QContextMenuEvent* event) {
  const bool selection = anchor_ != cursor_;
  QMenu menu(this);
  menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &MemoView::Undo)->setEnabled(!undo_.empty());
  menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &MemoView::Redo)->setEnabled(!redo_.empty());
  menu.addSeparator();
  menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &MemoView::Cut)->setEnabled(selection);
  menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &MemoView::Copy)->setEnabled(selection);
  menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &MemoView::Paste)
      ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
  menu.addAction(tr("Delete"), this, &MemoView::DeleteSelection)->setEnabled(selection);
  menu.addSeparator();
  menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &MemoView::SelectAll)
      ->setEnabled(End() != Place{});
  menu.exec(event->globalPos());
}

void MemoView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
}

void MemoView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caret_shown_ = false;
  viewport()->update();
}

void MemoView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caret_shown_ = !caret_shown_;
    viewport()->update(CaretRect());
  } else if (event->timerId() == drag_scroll_.timerId()) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + (drag_point_.y() < 0 ? -1 : 1));
    SetCursor(PlaceAt(drag_point_), true);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

// Every character takes the advance of "0"; the rows' height is the font's.
void MemoView::UpdateMetrics() {
  const QFontMetricsF metrics(font());
  cell_width_ = std::max<qreal>(1, metrics.horizontalAdvance(QString(64, u'0')) / 64);
  const QFontMetrics whole(font());
  row_height_ = std::max(1, whole.height());
  ascent_ = whole.ascent();
  raw_font_ = QRawFont::fromFont(font());
  in_font_.assign(0x10000, -1);
  const qreal width = viewport()->width() - 2 * kMargin;
  const int columns = std::max(1, static_cast<int>(std::floor(width / cell_width_ + 1e-6)));
  if (columns != columns_) {
    columns_ = columns;
    for (Line& line : lines_) Wrap(line);
    RowIndexFrom(0);
  }
  UpdateScrollBar();
  viewport()->update();
}

void MemoView::Wrap(Line& line) const {
  line.breaks.clear();
  if (line.text) {
    WrapChars(line.breaks, line.text->constData(), line.text->size());
  } else {
    WrapChars(line.breaks, line.bytes.data(), static_cast<qsizetype>(line.bytes.size()));
  }
}

// A row ends after its last space within the width; spaces at the end of a
// row hang past the edge. A row with no space breaks at the width, never
// inside a surrogate pair.
template <typename Char>
void MemoView::WrapChars(std::vector<qsizetype>& breaks, const Char* chars, qsizetype size) const {
  qsizetype start = 0;
  while (size - start > columns_) {
    const qsizetype edge = start + columns_;
    qsizetype next = edge;
    if (IsSpace(chars[edge])) {
      while (next < size && IsSpace(chars[next])) ++next;
      if (next == size) break;
    } else {
      qsizetype space = edge - 1;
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

void MemoView::RowIndexFrom(qsizetype line) {
  first_row_.resize(lines_.size() + 1);
  first_row_[0] = 0;
  for (std::size_t i = static_cast<std::size_t>(line); i < lines_.size(); ++i) {
    first_row_[i + 1] = first_row_[i] + 1 + static_cast<qint64>(lines_[i].breaks.size());
  }
}

void MemoView::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  const int visible = VisibleRows();
  bar->setPageStep(visible);
  bar->setRange(0, static_cast<int>(std::clamp<qint64>(RowCount() - visible, 0, INT_MAX)));
}

MemoView::Row MemoView::RowSpan(qint64 row) const {
  const auto after = std::upper_bound(first_row_.begin(), first_row_.end(), row);
  const qsizetype line = std::clamp<qsizetype>(after - first_row_.begin() - 1, 0, LineCount() - 1);
  const Line& found = lines_[static_cast<std::size_t>(line)];
  const std::size_t k = static_cast<std::size_t>(row - first_row_[static_cast<std::size_t>(line)]);
  const qsizetype start = k == 0 ? 0 : found.breaks[k - 1];
  const bool last = k >= found.breaks.size();
  return Row{line, start, last ? found.Size() : found.breaks[k], last};
}

qint64 MemoView::RowOf(Place place) const {
  const std::vector<qsizetype>& breaks = lines_[static_cast<std::size_t>(place.line)].breaks;
  return first_row_[static_cast<std::size_t>(place.line)] +
         (std::upper_bound(breaks.begin(), breaks.end(), place.offset) - breaks.begin());
}

qint64 MemoView::FirstRow() const { return verticalScrollBar()->value(); }

int MemoView::VisibleRows() const { return std::max(1, (viewport()->height() - kMargin) / row_height_); }

MemoView::Place MemoView::PlaceAt(QPoint point) const {
  const Row row = RowSpan(RowAt(point));
  const qsizetype column = std::max<qsizetype>(0, std::lround((point.x() - kMargin) / cell_width_));
  const qsizetype limit = row.last ? row.end : row.end - 1;
  return Clamped(Place{row.line, std::min(row.start + column, limit)});
}

QRect MemoView::CaretRect() const {
  const qint64 row = RowOf(cursor_);
  const qint64 top = FirstRow();
  if (row < top || row > top + VisibleRows()) return {};
  const Row span = RowSpan(row);
  const int x = kMargin + static_cast<int>(std::lround((cursor_.offset - span.start) * cell_width_));
  return QRect(x, kMargin + static_cast<int>(row - top) * row_height_, 1, row_height_);
}

MemoView::Place MemoView::End() const { return Place{LineCount() - 1, lines_.back().Size()}; }

// Within the text and never between the halves of a surrogate pair.
MemoView::Place MemoView::Clamped(Place place) const {
  place.line = std::clamp<qsizetype>(place.line, 0, LineCount() - 1);
  const Line& line = lines_[static_cast<std::size_t>(place.line)];
  place.offset = std::clamp<qsizetype>(place.offset, 0, line.Size());
  if (place.offset > 0 && place.offset < line.Size() && line.At(place.offset).isLowSurrogate() &&
      line.At(place.offset - 1).isHighSurrogate()) {
    --place.offset;
  }
  return place;
}

MemoView::Place MemoView::Next(Place place) const {
  const Line& line = lines_[static_cast<std::size_t>(place.line)];
  if (place.offset < line.Size()) {
    const bool pair = line.At(place.offset).isHighSurrogate() && place.offset + 1 < line.Size() &&
                      line.At(place.offset + 1).isLowSurrogate();
    return Place{place.line, place.offset + (pair ? 2 : 1)};
  }
  return place.line + 1 < LineCount() ? Place{place.line + 1, 0} : place;
}

MemoView::Place MemoView::Previous(Place place) const {
  if (place.offset > 0) return Clamped(Place{place.line, place.offset - 1});
  return place.line > 0 ? Place{place.line - 1, lines_[static_cast<std::size_t>(place.line - 1)].Size()} : place;
}

// The start of the next word, or of the next line at a line's end.
MemoView::Place MemoView::NextWord(Place place) const {
  const Line& line = lines_[static_cast<std::size_t>(place.line)];
  if (place.offset >= line.Size()) return Next(place);
  qsizetype at = place.offset;
  while (at < line.Size() && !IsSpace(line.At(at))) ++at;
  while (at < line.Size() && IsSpace(line.At(at))) ++at;
  return Place{place.line, at};
}

// The start of this or the previous word, or the end of the previous line
// at a line's start.
MemoView::Place MemoView::PreviousWord(Place place) const {
  if (place.offset == 0) return Previous(place);
  const Line& line = lines_[static_cast<std::size_t>(place.line)];
  qsizetype at = place.offset;
  while (at > 0 && IsSpace(line.At(at - 1))) --at;
  while (at > 0 && !IsSpace(line.At(at - 1))) --at;
  return Place{place.line, at};
}

// Up and down keep the column the moves started from.
MemoView::Place MemoView::RowMove(Place place, qint64 rows) {
  const qint64 row = RowOf(place);
  if (goal_column_ < 0) goal_column_ = place.offset - RowSpan(row).start;
  const Row target = RowSpan(std::clamp<qint64>(row + rows, 0, RowCount() - 1));
  const qsizetype limit = target.last ? target.end : target.end - 1;
  return Clamped(Place{target.line, std::min(target.start + goal_column_, limit)});
}

MemoView::Place MemoView::RowHome(Place place) const { return Place{place.line, RowSpan(RowOf(place)).start}; }

MemoView::Place MemoView::RowEnd(Place place) const {
  const Row row = RowSpan(RowOf(place));
  return Clamped(Place{place.line, row.last ? row.end : row.end - 1});
}

QString MemoView::TextBetween(Place from, Place to) const {
  if (to <= from) return {};
  const Line& first = lines_[static_cast<std::size_t>(from.line)];
  if (from.line == to.line) return first.Slice(from.offset, to.offset);
  qsizetype size = first.Size() - from.offset + to.offset;
  for (qsizetype line = from.line + 1; line < to.line; ++line) size += lines_[static_cast<std::size_t>(line)].Size();
  QString text;
  text.reserve(size + (to.line - from.line));
  first.AppendTo(text, from.offset, first.Size());
  for (qsizetype line = from.line + 1; line < to.line; ++line) {
    const Line& whole = lines_[static_cast<std::size_t>(line)];
    text += u'\n';
    whole.AppendTo(text, 0, whole.Size());
  }
  text += u'\n';
  lines_[static_cast<std::size_t>(to.line)].AppendTo(text, 0, to.offset);
  return text;
}

MemoView::Place MemoView::PlaceAfter(Place from, const QString& text) const {
  const qsizetype feeds = text.count(u'\n');
  if (feeds == 0) return Place{from.line, from.offset + text.size()};
  return Place{from.line + feeds, text.size() - text.lastIndexOf(u'\n') - 1};
}

void MemoView::Replace(Place from, Place to, const QString& text, Record record) {
  from = Clamped(from);
  to = Clamped(to);
  if (to < from) std::swap(from, to);
  if (from == to && text.isEmpty()) return;
  if (record != Record::None) {
    const bool join = record == Record::Typing && last_edit_typed_ && from == to && !undo_.empty() &&
                      PlaceAfter(undo_.back().from, undo_.back().inserted) == from;
    if (join) {
      undo_.back().inserted += text;
    } else {
      undo_.push_back(Edit{from, TextBetween(from, to), text});
    }
    redo_.clear();
  }

  const QStringList pieces = text.split(u'\n');
  const auto first = static_cast<std::size_t>(from.line);
  QString& start = lines_[first].Edited();
  if (pieces.size() == 1 && from.line == to.line) {
    start.replace(from.offset, to.offset - from.offset, pieces[0]);
    Wrap(lines_[first]);
    cursor_ = Place{from.line, from.offset + pieces[0].size()};
  } else {
    const Line& last = lines_[static_cast<std::size_t>(to.line)];
    const QString tail = last.Slice(to.offset, last.Size());
    start.truncate(from.offset);
    start += pieces[0];
    std::vector<Line> added;
    for (qsizetype k = 1; k < pieces.size(); ++k) added.push_back(Line{{}, std::make_unique<QString>(pieces[k]), {}});
    if (added.empty()) {
      cursor_ = Place{from.line, start.size()};
      start += tail;
    } else {
      cursor_ = Place{from.line + static_cast<qsizetype>(added.size()), added.back().text->size()};
      *added.back().text += tail;
    }
    lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
    for (Line& line : added) Wrap(line);
    Wrap(lines_[first]);
    lines_.insert(lines_.begin() + from.line + 1, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
  }
  anchor_ = cursor_;
  RowIndexFrom(from.line);
  UpdateScrollBar();
  AfterCursorMove();
  last_edit_typed_ = record == Record::Typing;
  EnsureCursorVisible();
  emit TextChanged();
}

void MemoView::InsertTyped(const QString& text) {
  const auto [from, to] = std::minmax(anchor_, cursor_);
  const QString typed = WithLineFeeds(text);
  // Characters typed one after another are undone together; a line break
  // or a replaced selection is an edit of its own.
  Replace(from, to, typed, from == to && !typed.contains(u'\n') ? Record::Typing : Record::Edit);
}

void MemoView::DeleteSelection() {
  const auto [from, to] = std::minmax(anchor_, cursor_);
  Replace(from, to, QString(), Record::Edit);
}

// The cursor keys, alone they move the cursor, with Shift they extend the
// selection. Left and right without Shift first collapse a selection.
bool MemoView::MoveKey(QKeyEvent* event) {
  enum Kind { kNextChar, kPreviousChar, kNextWord, kPreviousWord, kNextRow, kPreviousRow, kNextPage,
              kPreviousPage, kRowStart, kRowEnd, kStart, kEnd };
  struct Binding {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    Kind kind;
  };
  static constexpr Binding kBindings[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, kNextChar},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, kPreviousChar},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, kNextWord},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, kPreviousWord},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, kNextRow},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, kPreviousRow},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, kNextPage},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, kPreviousPage},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, kRowStart},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, kRowEnd},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, kStart},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, kEnd},
  };
  for (const Binding& binding : kBindings) {
    const bool select = event == binding.select;
    if (!select && event != binding.move) continue;
    const bool collapse = !select && anchor_ != cursor_;
    const bool keep_goal = binding.kind == kNextRow || binding.kind == kPreviousRow ||
                           binding.kind == kNextPage || binding.kind == kPreviousPage;
    Place place = cursor_;
    switch (binding.kind) {
      case kNextChar: place = collapse ? std::max(anchor_, cursor_) : Next(cursor_); break;
      case kPreviousChar: place = collapse ? std::min(anchor_, cursor_) : Previous(cursor_); break;
      case kNextWord: place = NextWord(cursor_); break;
      case kPreviousWord: place = PreviousWord(cursor_); break;
      case kNextRow: place = RowMove(cursor_, 1); break;
      case kPreviousRow: place = RowMove(cursor_, -1); break;
      case kNextPage:
      case kPreviousPage: {
        const int rows = binding.kind == kNextPage ? VisibleRows() : -VisibleRows();
        place = RowMove(cursor_, rows);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        break;
      }
      case kRowStart: place = RowHome(cursor_); break;
      case kRowEnd: place = RowEnd(cursor_); break;
      case kStart: place = Place{}; break;
      case kEnd: place = End(); break;
    }
    const qsizetype kept = keep_goal ? goal_column_ : -1;
    SetCursor(place, select);
    goal_column_ = kept;
    return true;
  }
  return false;
}

void MemoView::AfterCursorMove() {
  goal_column_ = -1;
  last_edit_typed_ = false;
  RestartBlink();
  viewport()->update();
}

void MemoView::EnsureCursorVisible() {
  const qint64 row = RowOf(cursor_);
  const qint64 top = FirstRow();
  const int visible = VisibleRows();
  QScrollBar* bar = verticalScrollBar();
  if (row < top) {
    bar->setValue(static_cast<int>(row));
  } else if (row >= top + visible) {
    bar->setValue(static_cast<int>(row - visible + 1));
  }
}

void MemoView::RestartBlink() {
  caret_shown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

// Draws the characters of one row that fit in the pane, each in its cell:
// runs that the pane's font has are drawn as one text, any other character
// (drawn by a fallback font) alone at its cell, so that the columns stay
// where the arithmetic puts them.
void MemoView::DrawRow(QPainter& painter, const Row& row, qreal top) const {
  const qsizetype shown = static_cast<qsizetype>(viewport()->width() / cell_width_) + 2;
  const qsizetype end = std::min(row.end, row.start + shown);
  const QString text = lines_[static_cast<std::size_t>(row.line)].Slice(row.start, end);
  // From here on, offsets are into `text`.
  const auto [from, to] = std::minmax(anchor_, cursor_);
  qsizetype selected_start = text.size();
  qsizetype selected_end = text.size();
  if (from < to && from.line <= row.line && row.line <= to.line) {
    selected_start = from.line < row.line ? 0 : std::clamp(from.offset, row.start, end) - row.start;
    selected_end = to.line > row.line ? text.size() : std::clamp(to.offset, row.start, end) - row.start;
  }
  const auto x = [this](qsizetype offset) { return kMargin + static_cast<qreal>(offset) * cell_width_; };
  if (selected_start < selected_end) {
    painter.fillRect(QRectF(x(selected_start), top, (selected_end - selected_start) * cell_width_, row_height_),
                     palette().brush(QPalette::Highlight));
  }
  const QColor normal = palette().color(QPalette::WindowText);
  const QColor highlighted = palette().color(QPalette::HighlightedText);
  const qreal baseline = top + ascent_;
  qsizetype at = 0;
  while (at < text.size()) {
    const bool selected = at >= selected_start && at < selected_end;
    painter.setPen(selected ? highlighted : normal);
    if (!InFont(text[at].unicode())) {
      const qsizetype units = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
      if (text[at].unicode() >= 0x20) painter.drawText(QPointF(x(at), baseline), text.mid(at, units));
      at += units;
      continue;
    }
    const qsizetype stop = selected ? selected_end : (at < selected_start ? selected_start : text.size());
    qsizetype next = at + 1;
    while (next < stop && InFont(text[next].unicode())) ++next;
    painter.drawText(QPointF(x(at), baseline), QString::fromRawData(text.constData() + at, next - at));
    at = next;
  }
}

// Whether the pane's own font draws the character one cell wide.
bool MemoView::InFont(char16_t unit) const {
  signed char& known = in_font_[unit];
  if (known < 0) {
    const QChar character(unit);
    known = unit >= 0x20 && !character.isSurrogate() && raw_font_.supportsCharacter(character) &&
                    qFuzzyCompare(QFontMetricsF(font()).horizontalAdvance(character), cell_width_)
                ? 1
                : 0;
  }
  return known == 1;
}

// Where the system has a selection clipboard, a selection made with the
// mouse goes there.
void MemoView::OfferSelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->supportsSelection() && anchor_ != cursor_) clipboard->setText(SelectedText(), QClipboard::Selection);
}

qsizetype MemoView::Line::Size() const { return text ? text->size() : static_cast<qsizetype>(bytes.size()); }

QChar MemoView::Line::At(qsizetype offset) const {
  return text ? text->at(offset) : DecodeByte(bytes[static_cast<std::size_t>(offset)]);
}

void MemoView::Line::AppendTo(QString& out, qsizetype from, qsizetype to) const {
  if (text) {
    out += QStringView(*text).mid(from, to - from);
  } else {
    AppendDecoded(out, std::string_view(bytes).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  }
}

QString MemoView::Line::Slice(qsizetype from, qsizetype to) const {
  QString out;
  AppendTo(out, from, to);
  return out;
}

QString& MemoView::Line::Edited() {
  if (!text) {
    text = std::make_unique<QString>(DecodeBytes(bytes));
    std::string().swap(bytes);
  }
  return *text;
}
