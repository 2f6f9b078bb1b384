#pragma once
// The status line under the pane: what each file slot's last load read, one
// line per slot, or for a while a message that an action leaves (a copy).
// Each line that is wider than the status line ends in "..." there; the
// tooltip holds the whole text, and a click asks for it in the pane (the
// window shows the files view then).

#include <QLabel>
#include <QString>
#include <QStringList>

class StatusLine : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent);

  // The load summary's lines; they replace any message.
  void SetLines(const QStringList& lines);
  // Shows `message` until the next SetLines or ClearMessage.
  void ShowMessage(const QString& message);
  void ClearMessage();

  // What the status line says, none of it cut.
  QString FullText() const;

 signals:
  void Clicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Show();

  QStringList lines_;
  QString message_;
};
