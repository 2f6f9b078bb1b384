#pragma once
// The window's text pane: a PaneText (ui/pane_text.h) shown in a
// fixed-pitch font, wrapped at the pane's width, with a vertical scroll bar,
// and editable.
//
// The widget holds what needs a screen: the font's cell and row height and
// the columns they give the text, the rows in view and their pixels, the
// caret's blink, the clipboard, and the ways the user acts on the text. It
// paints only the rows in view, decoding them as it goes, so showing a
// table costs the text's own time whatever the shape of its lines. Every
// change of the text goes through the model; the widget then brings the
// scroll bar, the caret and the view after it (Changed).
//
// The user's input arrives here in three kinds, each in its own section of
// memo_view.cpp: keys (keyPressEvent, MoveKey), the mouse, and the input
// method (inputMethodEvent and inputMethodQuery, which commit text and
// place the candidate window at the caret). An accessibility interface
// would sit beside the input method's queries, reading the text, the caret
// and the selection from the model in the same way.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QRawFont>
#include <QString>
#include <string>
#include <vector>

#include "ui/pane_text.h"

class MemoView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using Place = PaneText::Place;

  explicit MemoView(QWidget* parent);

  // Replaces the text by `lines` of bytes; the view goes back to the top.
  void SetLines(std::vector<std::string> lines);
  // Adds `lines` after the last line.
  void AppendLines(std::vector<std::string> lines);

  // The lines joined by line feeds.
  QString Text() const;
  qsizetype LineCount() const { return text_.LineCount(); }
  // Rows on screen, all lines wrapped.
  qint64 RowCount() const { return text_.RowCount(); }
  // Characters a row holds before it wraps.
  int Columns() const { return text_.Columns(); }
  QString RowText(qint64 row) const;
  // The row under a point of the viewport.
  qint64 RowAt(QPoint point) const;

  QString SelectedText() const;
  Place Cursor() const { return text_.Cursor(); }
  void SetCursor(Place place, bool keep_anchor = false);
  void SelectAll();
  void Copy() const;
  void Cut();
  void Paste();
  void Undo();
  void Redo();

 signals:
  void TextChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  // Layout: the font's cells and the rows in view.
  void UpdateMetrics();
  void UpdateScrollBar();
  qint64 FirstRow() const;
  int VisibleRows() const;
  Place PlaceAt(QPoint point) const;
  QRect CaretRect() const;
  void EnsureCursorVisible();

  // After the model: a move of the cursor, a change of the text.
  void AfterCursorMove();
  void Changed(bool changed);
  void RestartBlink();

  // Painting.
  void DrawRow(QPainter& painter, const PaneText::Row& row, qreal top) const;
  bool InFont(char16_t unit) const;

  // Input.
  bool MoveKey(QKeyEvent* event);
  void DeleteSelection();
  void OfferSelection() const;

  PaneText text_;

  qreal cell_width_ = 8;
  int row_height_ = 15;
  int ascent_ = 12;
  QRawFont raw_font_;
  mutable std::vector<signed char> in_font_;  // per UTF-16 unit: -1 unknown

  QBasicTimer blink_;
  bool caret_shown_ = false;
  QBasicTimer drag_scroll_;
  bool dragging_ = false;
  QPoint drag_point_;
};
