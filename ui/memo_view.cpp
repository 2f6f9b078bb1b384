/*
 * Draws and edits a PaneText model in a fixed-pitch cell grid inside a scroll area whose vertical
 * bar value is the first row shown. UpdateMetrics measures the font, sets the model's column count
 * and resizes the bar. Key, mouse and input-method events turn into model calls. After each call,
 * AfterCursorMove or Changed restarts the caret blink, repaints, scrolls the cursor into view and,
 * for edits, emits TextChanged. Painting asks the model only for the rows in the dirty rectangle
 * and decodes only the characters that fit the pane's width.
 */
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
#include <string_view>
#include <utility>

namespace {

// Between the frame and the text, as around a text document.
constexpr int kMargin = 4;
// Rows scrolled per tick while a selection is dragged past the pane's edge.
constexpr int kDragScrollMs = 50;

// Views the QString's UTF-16 storage without copying, so the view is valid only while `text` lives
// unchanged.
std::u16string_view Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size())};
}

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// Empty text is false, so keys such as arrows or bare modifiers are never typed. Only the first
// code point decides: printable, or a format character such as a joiner.
bool IsTypedText(const QString& text) {
  if (text.isEmpty()) return false;
  const char32_t first = text.toUcs4().value(0);
  return QChar::isPrint(first) || QChar::category(first) == QChar::Other_Format;
}

}  // namespace

// Rows wrap at the pane's width, so there is never a horizontal bar. A single step of 1 makes one
// scroll step move one row, because the bar's value is a row index.
MemoView::MemoView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(1);
  UpdateMetrics();
}

// ---- The text ------------------------------------------------------------

void MemoView::SetLines(std::vector<std::string> lines) {
  // The range must follow the new row count before the value is reset to the top.
  text_.SetLines(std::move(lines));
  UpdateScrollBar();
  verticalScrollBar()->setValue(0);
  viewport()->update();
  emit TextChanged();
}

void MemoView::AppendLines(std::vector<std::string> lines) {
  // Nothing to add emits nothing.
  if (lines.empty()) return;
  text_.AppendLines(std::move(lines));
  UpdateScrollBar();
  viewport()->update();
  emit TextChanged();
}

QString MemoView::Text() const { return ToQString(text_.Text()); }

QString MemoView::RowText(qint64 row) const { return ToQString(text_.RowText(row)); }

QString MemoView::SelectedText() const { return ToQString(text_.SelectedText()); }

void MemoView::SetCursor(Place place, bool keep_anchor) {
  text_.SetCursor(place, keep_anchor);
  // A move restarts the blink so the caret shows at once at its new place.
  AfterCursorMove();
  EnsureCursorVisible();
}

// The view stays where it is.
void MemoView::SelectAll() {
  text_.SelectAll();
  AfterCursorMove();
}

void MemoView::Copy() const {
  // Without a selection the clipboard is left as it was, not emptied.
  if (text_.HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void MemoView::Cut() {
  if (!text_.HasSelection()) return;
  Copy();
  DeleteSelection();
}

// The clipboard's temporary QString lives until the end of the full expression, which keeps the
// view from Units valid through text_.Paste.
void MemoView::Paste() { Changed(text_.Paste(Units(QGuiApplication::clipboard()->text()))); }

void MemoView::Undo() { Changed(text_.Undo()); }

void MemoView::Redo() { Changed(text_.Redo()); }

void MemoView::DeleteSelection() { Changed(text_.DeleteSelection()); }

void MemoView::AfterCursorMove() {
  RestartBlink();
  viewport()->update();
}

// The model returns false when nothing changed, for example an empty paste or an undo with no
// history. Then the scroll bar, caret and signal are left alone.
void MemoView::Changed(bool changed) {
  if (!changed) return;
  UpdateScrollBar();
  AfterCursorMove();
  EnsureCursorVisible();
  emit TextChanged();
}

// ---- Layout ----------------------------------------------------------------

void MemoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new width can change the column count and so the wrapping of every line.
  UpdateMetrics();
}

void MemoView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateMetrics();
}

// Every character takes the advance of "0"; the rows' height is the font's.
void MemoView::UpdateMetrics() {
  const QFontMetricsF metrics(font());
  // Measuring 64 zeros and dividing gives a fractional advance more exactly than one glyph does.
  // For example, 460.8 px gives a cell of 7.2. The floor of 1 keeps later divisions by the cell
  // width from dividing by zero.
  cell_width_ = std::max<qreal>(1, metrics.horizontalAdvance(QString(64, u'0')) / 64);
  const QFontMetrics whole(font());
  row_height_ = std::max(1, whole.height());
  ascent_ = whole.ascent();
  raw_font_ = QRawFont::fromFont(font());
  // A new font invalidates every cached answer. There is one entry per UTF-16 unit, and -1 means
  // not yet asked.
  in_font_.assign(0x10000, -1);
  // The margin is taken off both sides. The epsilon keeps an exact fit from rounding down: a
  // viewport 728 px wide with cells of 7.2 gives 720 / 7.2 = 100 columns, not 99. There is at
  // least one column.
  const qreal width = viewport()->width() - 2 * kMargin;
  text_.SetColumns(std::max(1, static_cast<int>(std::floor(width / cell_width_ + 1e-6))));
  UpdateScrollBar();
  viewport()->update();
}

void MemoView::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  const int visible = VisibleRows();
  bar->setPageStep(visible);
  // The bar's maximum is the first row that still fills the view. With 100 rows and 30 visible,
  // the range is 0 to 70, clamped to what an int can hold.
  bar->setRange(0, static_cast<int>(std::clamp<qint64>(RowCount() - visible, 0, INT_MAX)));
}

qint64 MemoView::FirstRow() const { return verticalScrollBar()->value(); }

// Counts only whole rows below the top margin, with a minimum of 1. For example, a height of 304
// with rows of 15 gives (304 - 4) / 15 = 20.
int MemoView::VisibleRows() const { return std::max(1, (viewport()->height() - kMargin) / row_height_); }

qint64 MemoView::RowAt(QPoint point) const {
  // The floor makes a point in the top margin row -1 before the clamp, so points above or below
  // the text map to the first or last row.
  const qint64 row = FirstRow() + static_cast<qint64>(std::floor((point.y() - kMargin) / double(row_height_)));
  return std::clamp<qint64>(row, 0, RowCount() - 1);
}

MemoView::Place MemoView::PlaceAt(QPoint point) const {
  // Rounding picks the nearer cell boundary, so a click right of a character's middle lands after
  // it. InRow clamps the column to the row.
  return text_.InRow(RowAt(point), std::max<qsizetype>(0, std::lround((point.x() - kMargin) / cell_width_)));
}

QRect MemoView::CaretRect() const {
  const qint64 row = text_.RowOf(Cursor());
  const qint64 top = FirstRow();
  // An empty rectangle means no caret to draw. The test still lets through the row just past the
  // last whole one, which may be partly visible.
  if (row < top || row > top + VisibleRows()) return {};
  const PaneText::Row span = text_.RowSpan(row);
  // The cursor's offset within its row, times the cell width, gives the caret's x.
  const int x = kMargin + static_cast<int>(std::lround((Cursor().offset - span.start) * cell_width_));
  return QRect(x, kMargin + static_cast<int>(row - top) * row_height_, 1, row_height_);
}

void MemoView::EnsureCursorVisible() {
  const qint64 row = text_.RowOf(Cursor());
  const qint64 top = FirstRow();
  const int visible = VisibleRows();
  QScrollBar* bar = verticalScrollBar();
  // Scrolls as little as needed: up to put the cursor's row at the top, or down to make it the
  // last row in view.
  if (row < top) {
    bar->setValue(static_cast<int>(row));
  } else if (row >= top + visible) {
    bar->setValue(static_cast<int>(row - visible + 1));
  }
}

// ---- Painting and the caret ---------------------------------------------------

void MemoView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QRect area = event->rect();
  const qint64 top = FirstRow();
  // Only rows crossing the dirty rectangle are drawn. The +1 on the bottom keeps a partly covered
  // row, and RowCount bounds the loop.
  const qint64 first = top + std::max(0, (area.top() - kMargin) / row_height_);
  const qint64 end = std::min(RowCount(), top + std::max(0, (area.bottom() - kMargin) / row_height_ + 1));
  for (qint64 row = first; row < end; ++row) {
    DrawRow(painter, text_.RowSpan(row), kMargin + static_cast<qreal>(row - top) * row_height_);
  }
  // The caret is drawn only in the blink's shown phase and only while the pane has focus.
  if (caret_shown_ && hasFocus()) painter.fillRect(CaretRect(), palette().color(QPalette::WindowText));
}

// Draws the characters of one row that fit in the pane, each in its cell:
// runs that the pane's font has are drawn as one text, any other character
// (drawn by a fallback font) alone at its cell, so that the columns stay
// where the arithmetic puts them.
void MemoView::DrawRow(QPainter& painter, const PaneText::Row& row, qreal top) const {
  // Slicing at most the cells that fit (plus 2 for a partly visible cell) keeps very long rows
  // cheap to paint.
  const qsizetype shown = static_cast<qsizetype>(viewport()->width() / cell_width_) + 2;
  const qsizetype end = std::min<qsizetype>(row.end, row.start + shown);
  const QString text = ToQString(text_.Slice(row.line, row.start, end));
  // From here on, offsets are into `text`.
  const auto [selected_from, selected_to] = text_.SelectedIn(row.line, row.start, end);
  const qsizetype selected_start = selected_from - row.start;
  const qsizetype selected_end = selected_to - row.start;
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
    // A unit the pane's font cannot draw one cell wide is drawn on its own, as a pair when it
    // starts a surrogate pair. Control units below 0x20 are not drawn but still take their cell.
    if (!InFont(text[at].unicode())) {
      const qsizetype units = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
      if (text[at].unicode() >= 0x20) painter.drawText(QPointF(x(at), baseline), text.mid(at, units));
      at += units;
      continue;
    }
    // A run stops at the selection's edge so the pen colour can change there.
    const qsizetype stop = selected ? selected_end : (at < selected_start ? selected_start : text.size());
    qsizetype next = at + 1;
    while (next < stop && InFont(text[next].unicode())) ++next;
    // fromRawData borrows `text`'s storage without copying, and `text` outlives the call.
    painter.drawText(QPointF(x(at), baseline), QString::fromRawData(text.constData() + at, next - at));
    at = next;
  }
}

// Whether the pane's own font draws the character one cell wide.
bool MemoView::InFont(char16_t unit) const {
  // The cache is mutable because painting is const. The vector has 0x10000 entries, so any UTF-16
  // unit indexes it.
  signed char& known = in_font_[unit];
  if (known < 0) {
    const QChar character(unit);
    // Controls and surrogate halves are never in the font, so they always take the one-character
    // path in DrawRow. A character counts only if the raw font has it and its advance equals the
    // cell width within qFuzzyCompare.
    known = unit >= 0x20 && !character.isSurrogate() && raw_font_.supportsCharacter(character) &&
                    qFuzzyCompare(QFontMetricsF(font()).horizontalAdvance(character), cell_width_)
                ? 1
                : 0;
  }
  return known == 1;
}

void MemoView::RestartBlink() {
  caret_shown_ = true;
  // Each tick flips the caret, so half the flash time per tick gives one full blink per flash
  // period. A flash time of 0 or less leaves the caret shown without blinking.
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

void MemoView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
}

void MemoView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  // The caret is hidden until focus returns and RestartBlink shows it.
  caret_shown_ = false;
  viewport()->update();
}

void MemoView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caret_shown_ = !caret_shown_;
    // A blink repaints only the caret's rectangle.
    viewport()->update(CaretRect());
  } else if (event->timerId() == drag_scroll_.timerId()) {
    QScrollBar* bar = verticalScrollBar();
    // Each tick scrolls one row toward the pointer (above the pane goes up, anything else goes
    // down) and extends the selection to the row now under it.
    bar->setValue(bar->value() + (drag_point_.y() < 0 ? -1 : 1));
    SetCursor(PlaceAt(drag_point_), true);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

// ---- Keys --------------------------------------------------------------------

bool MemoView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Editing keys belong to the pane while it has the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override keeps application shortcuts bound to the same keys from taking them.
    // Plain typed text counts too, as long as Ctrl is not held.
    if (key == QKeySequence::Copy || key == QKeySequence::Cut || key == QKeySequence::Paste ||
        key == QKeySequence::SelectAll || key == QKeySequence::Undo || key == QKeySequence::Redo ||
        (IsTypedText(key->text()) && !(key->modifiers() & Qt::ControlModifier))) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void MemoView::keyPressEvent(QKeyEvent* event) {
  // Taken before any branch, because the delete keys measure from the cursor's current place.
  const Place cursor = Cursor();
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
    Changed(text_.DeleteTo(text_.Next(cursor)));
  } else if (event == QKeySequence::DeleteEndOfWord) {
    Changed(text_.DeleteTo(text_.NextWord(cursor)));
  } else if (event == QKeySequence::DeleteStartOfWord) {
    Changed(text_.DeleteTo(text_.PreviousWord(cursor)));
  } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
    Changed(text_.DeleteTo(text_.Previous(cursor)));
  } else if (event == QKeySequence::InsertParagraphSeparator || event == QKeySequence::InsertLineSeparator) {
    // The line feed makes Type record this as its own undo step rather than join it to typing.
    Changed(text_.Type(u"\n"));
  } else if (IsTypedText(event->text()) && !(event->modifiers() & Qt::ControlModifier)) {
    Changed(text_.Type(Units(event->text())));
  } else {
    // An ignored key goes on to the parent widget.
    event->ignore();
    return;
  }
  event->accept();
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
    // Collapsing applies only when a plain move key is pressed over a selection.
    const bool collapse = !select && text_.HasSelection();
    // Vertical moves keep the goal column, so passing a short row and reaching a longer one
    // returns to the original column.
    const bool keep_goal = binding.kind == kNextRow || binding.kind == kPreviousRow ||
                           binding.kind == kNextPage || binding.kind == kPreviousPage;
    const Place cursor = Cursor();
    Place place = cursor;
    switch (binding.kind) {
      // A collapsing left or right move lands on the selection's edge instead of stepping from the
      // cursor.
      case kNextChar: place = collapse ? text_.Selection().second : text_.Next(cursor); break;
      case kPreviousChar: place = collapse ? text_.Selection().first : text_.Previous(cursor); break;
      case kNextWord: place = text_.NextWord(cursor); break;
      case kPreviousWord: place = text_.PreviousWord(cursor); break;
      case kNextRow: place = text_.RowMove(cursor, 1); break;
      case kPreviousRow: place = text_.RowMove(cursor, -1); break;
      case kNextPage:
      case kPreviousPage: {
        const int rows = binding.kind == kNextPage ? VisibleRows() : -VisibleRows();
        place = text_.RowMove(cursor, rows);
        // The view scrolls by the same number of rows as the cursor; the scroll bar clamps the
        // value to its range.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        break;
      }
      case kRowStart: place = text_.RowHome(cursor); break;
      case kRowEnd: place = text_.RowEnd(cursor); break;
      // The default Place is offset 0 of the first line.
      case kStart: place = Place{}; break;
      case kEnd: place = text_.End(); break;
    }
    text_.SetCursor(place, select, keep_goal);
    AfterCursorMove();
    EnsureCursorVisible();
    return true;
  }
  return false;
}

// ---- The mouse ---------------------------------------------------------------

void MemoView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    // Shift keeps the anchor, so a Shift-click extends the selection to the click.
    SetCursor(PlaceAt(point), event->modifiers() & Qt::ShiftModifier);
    dragging_ = true;
  } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
    SetCursor(PlaceAt(point));
    Changed(text_.Paste(Units(text)));
  }
}

void MemoView::mouseMoveEvent(QMouseEvent* event) {
  // Only a drag that began with a left press in the pane selects.
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  drag_point_ = event->position().toPoint();
  SetCursor(PlaceAt(drag_point_), true);
  // Inside the viewport the automatic scroll stops. Outside it, the timer starts once and keeps
  // running until the pointer comes back or the button is released.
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
  // On an empty line there is no run, so the press leaves everything as it was.
  if (!text_.SelectRunAt(PlaceAt(event->position().toPoint()))) return;
  dragging_ = false;
  AfterCursorMove();
  OfferSelection();
}

void MemoView::contextMenuEvent(QContextMenuEvent* event) {
  const bool selection = text_.HasSelection();
  QMenu menu(this);
  menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &MemoView::Undo)->setEnabled(text_.CanUndo());
  menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &MemoView::Redo)->setEnabled(text_.CanRedo());
  menu.addSeparator();
  menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &MemoView::Cut)->setEnabled(selection);
  menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &MemoView::Copy)->setEnabled(selection);
  menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &MemoView::Paste)
      ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
  menu.addAction(tr("Delete"), this, &MemoView::DeleteSelection)->setEnabled(selection);
  menu.addSeparator();
  menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &MemoView::SelectAll)
      ->setEnabled(text_.End() != Place{});
  menu.exec(event->globalPos());
}

// Where the system has a selection clipboard, a selection made with the
// mouse goes there.
void MemoView::OfferSelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->supportsSelection() && text_.HasSelection()) {
    clipboard->setText(SelectedText(), QClipboard::Selection);
  }
}

// ---- The input method ----------------------------------------------------------

void MemoView::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text reaches the model; the preedit string is not shown.
  Changed(text_.Type(Units(event->commitString())));
  event->accept();
}

QVariant MemoView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    // The caret rectangle is in viewport coordinates, so it is moved by the viewport's offset into
    // the widget's coordinates.
    case Qt::ImCursorRectangle: return CaretRect().translated(viewport()->pos());
    case Qt::ImFont: return font();
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}
