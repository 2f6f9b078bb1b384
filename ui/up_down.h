#pragma once
// A horizontal up-down selector: a left arrow that lowers the position and a
// right arrow that raises it, by one, between a minimum and a maximum and
// without wrapping around. Click is sent only when a click (or the Left and
// Right keys) changed the position.

#include <QWidget>

class QToolButton;

class UpDownSelector : public QWidget {
  Q_OBJECT

 public:
  explicit UpDownSelector(QWidget* parent);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // The position is kept inside the range; none of these sends Click.
  void SetMin(int min);
  void SetMax(int max);
  void SetPosition(int position);

  QToolButton* LeftArrow() const { return left_; }
  QToolButton* RightArrow() const { return right_; }

 signals:
  void Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(int by);

  QToolButton* left_;
  QToolButton* right_;
  int min_ = 1;
  int max_ = 1;
  int position_ = 1;
};
