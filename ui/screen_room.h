#pragma once
// Keeping a window on its screen before the window system has framed it:
// the frame's size is not known until then, so room is kept for one as
// large as the usual window managers draw.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

inline constexpr QMargins kFrameRoom(8, 40, 8, 8);

// The largest client area a window can have on a screen whose available
// area is `available`.
inline QSize ClientRoom(const QRect& available) { return available.marginsRemoved(kFrameRoom).size(); }

// Where a window whose client area is `client` goes, as the position of its
// frame (QWidget::move): at `wanted`, moved as little as it takes to lie
// inside `available`.
inline QPoint PlaceInside(const QRect& available, const QPoint& wanted, const QSize& client) {
  const QSize outer = client.grownBy(kFrameRoom);
  return {std::max(available.left(), std::min(wanted.x(), available.right() + 1 - outer.width())),
          std::max(available.top(), std::min(wanted.y(), available.bottom() + 1 - outer.height()))};
}
