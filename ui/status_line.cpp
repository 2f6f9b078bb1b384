/*
 * Holds the summary lines and an optional message; a non-empty message wins over the lines. Every
 * change and every resize runs Show, which cuts each line to the contents width on its own.
 */
#include "ui/status_line.h"

#include <QMouseEvent>

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setCursor(Qt::PointingHandCursor);
}

void StatusLine::SetLines(const QStringList& lines) {
  lines_ = lines;
  message_.clear();
  Show();
}

void StatusLine::ShowMessage(const QString& message) {
  message_ = message;
  Show();
}

void StatusLine::ClearMessage() {
  // With no message, nothing changes, so the text is not set again.
  if (message_.isEmpty()) return;
  message_.clear();
  Show();
}

QString StatusLine::FullText() const { return message_.isEmpty() ? lines_.join(QLatin1Char('\n')) : message_; }

void StatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Show();
}

void StatusLine::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Emits only when the release lands inside the label, so a press dragged off it is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

void StatusLine::Show() {
  const QString full = FullText();
  QStringList shown;
  for (const QString& line : full.split(QLatin1Char('\n'))) {
    shown << fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
  }
  setText(shown.join(QLatin1Char('\n')));
  setToolTip(full + QStringLiteral("\n\nClick to show the files read in the pane."));
}
