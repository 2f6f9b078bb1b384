#pragma once
// The window's text pane: lines of any length in a fixed-pitch font,
// wrapped at the pane's width, with a vertical scroll bar, and editable.
//
// Each character takes one cell of the font's advance, so wrapping is
// arithmetic: a row holds up to Columns() characters and breaks after its
// last space, or at the width when there is none; spaces at a break hang
// past the edge, as in a word processor. A line's rows are worked out once
// when it is set or edited, in one pass over its characters, and painting
// touches only the rows in view, so showing a table costs time in
// proportion to its characters whatever the shape of its lines.
//
// The lines are kept as the views wrote them, Windows-1252 bytes, and read
// through the window's decoding (ui/cp1252.h) one character per byte, only
// where they are painted or copied; a line the user edits becomes text.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QRawFont>
#include <QString>
#include <compare>
#include <memory>
#include <string>
#include <vector>

class MemoView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // A place between two characters: the line, and the characters before it
  // in that line.
  struct Place {
    qsizetype line = 0;
    qsizetype offset = 0;
    auto operator<=>(const Place&) const = default;
  };

  explicit MemoView(QWidget* parent);

  // Replaces the text by `lines` of bytes; the view goes back to the top.
  void SetLines(std::vector<std::string> lines);
  // Adds `lines` after the last line.
  void AppendLines(std::vector<std::string> lines);

  // The lines joined by line feeds.
  QString Text() const;
  qsizetype LineCount() const { return static_cast<qsizetype>(lines_.size()); }
  // Rows on screen, all lines wrapped.
  qint64 RowCount() const { return first_row_.back(); }
  // Characters a row holds before it wraps.
  int Columns() const { return columns_; }
  QString RowText(qint64 row) const;
  // The row under a point of the viewport.
  qint64 RowAt(QPoint point) const;

  QString SelectedText() const;
  Place Cursor() const { return cursor_; }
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
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  struct Line {
    std::string bytes;              // until edited
    std::unique_ptr<QString> text;  // once edited
    std::vector<qsizetype> breaks;  // where its second and later rows start

    qsizetype Size() const;
    QChar At(qsizetype offset) const;
    void AppendTo(QString& out, qsizetype from, qsizetype to) const;
    QString Slice(qsizetype from, qsizetype to) const;
    // The line as text, for an edit.
    QString& Edited();
  };
  // One row: characters [start, end) of a line.
  struct Row {
    qsizetype line;
    qsizetype start;
    qsizetype end;
    bool last;  // the line's last row
  };
  // An edit, kept to be undone: `removed` stood at `from`, `inserted`
  // stands there now.
  struct Edit {
    Place from;
    QString removed;
    QString inserted;
  };
  // How an edit goes on the undo list: not at all (undo and redo), as an
  // edit of its own, or joined to the typing just before it.
  enum class Record { None, Edit, Typing };

  void UpdateMetrics();
  void Wrap(Line& line) const;
  template <typename Char>
  void WrapChars(std::vector<qsizetype>& breaks, const Char* chars, qsizetype size) const;
  void RowIndexFrom(qsizetype line);
  void UpdateScrollBar();
  Row RowSpan(qint64 row) const;
  qint64 RowOf(Place place) const;
  qint64 FirstRow() const;
  int VisibleRows() const;
  Place PlaceAt(QPoint point) const;
  QRect CaretRect() const;
  Place End() const;
  Place Clamped(Place place) const;
  Place Next(Place place) const;
  Place Previous(Place place) const;
  Place NextWord(Place place) const;
  Place PreviousWord(Place place) const;
  Place RowMove(Place place, qint64 rows);
  Place RowHome(Place place) const;
  Place RowEnd(Place place) const;
  QString TextBetween(Place from, Place to) const;
  Place PlaceAfter(Place from, const QString& text) const;
  // The one way the user changes the text: replaces [from, to) by `text`
  // and puts the cursor after it.
  void Replace(Place from, Place to, const QString& text, Record record);
  void InsertTyped(const QString& text);
  void DeleteSelection();
  bool MoveKey(QKeyEvent* event);
  void AfterCursorMove();
  void EnsureCursorVisible();
  void RestartBlink();
  void DrawRow(QPainter& painter, const Row& row, qreal top) const;
  bool InFont(char16_t unit) const;
  void OfferSelection() const;

  std::vector<Line> lines_;        // never empty
  std::vector<qint64> first_row_;  // per line, then the row count
  Place cursor_;
  Place anchor_;
  qsizetype goal_column_ = -1;  // kept by up and down moves
  std::vector<Edit> undo_;
  std::vector<Edit> redo_;
  bool last_edit_typed_ = false;  // typing goes on joining that edit

  int columns_ = 1;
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
