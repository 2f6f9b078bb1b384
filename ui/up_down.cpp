/*
 * Buttons and keys both go through Step, which clamps to the range and emits Click only when the
 * position really moved, while the setters clamp silently. The arrows take no focus, so the
 * selector itself keeps focus and receives the Left and Right keys, and auto-repeat keeps stepping
 * while an arrow is held.
 */
#include "ui/up_down.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

UpDownSelector::UpDownSelector(QWidget* parent)
    : QWidget(parent), left_(new QToolButton(this)), right_(new QToolButton(this)) {
  left_->setArrowType(Qt::LeftArrow);
  right_->setArrowType(Qt::RightArrow);
  for (QToolButton* arrow : {left_, right_}) {
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
  }
  setFocusPolicy(Qt::StrongFocus);
  connect(left_, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(right_, &QToolButton::clicked, this, [this] { Step(1); });
}

void UpDownSelector::SetMin(int min) {
  min_ = min;
  // Raising the minimum past the maximum drags the maximum along: min 5 with max 3 gives the range
  // 5..5 and position 5.
  max_ = std::max(max_, min_);
  position_ = std::clamp(position_, min_, max_);
}

void UpDownSelector::SetMax(int max) {
  max_ = max;
  min_ = std::min(min_, max_);
  position_ = std::clamp(position_, min_, max_);
}

void UpDownSelector::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

void UpDownSelector::Step(int by) {
  // At an end the clamp returns the same value, so no Click is sent.
  const int next = std::clamp(position_ + by, min_, max_);
  if (next == position_) return;
  position_ = next;
  emit Click();
}

void UpDownSelector::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left) {
    Step(-1);
  } else if (event->key() == Qt::Key_Right) {
    Step(1);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void UpDownSelector::resizeEvent(QResizeEvent* event) {
  // An odd width gives the extra pixel to the right arrow: 41 gives 20 and 21.
  const int half = width() / 2;
  left_->setGeometry(0, 0, half, height());
  right_->setGeometry(half, 0, width() - half, height());
  QWidget::resizeEvent(event);
}
