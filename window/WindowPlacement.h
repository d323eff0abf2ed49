#pragma once
// Where the window opens when its saved position would put it off every screen (a monitor that was
// there at the last close is gone): at the design position. Any other saved position stands.

#include <QList>
#include <QPoint>
#include <QRect>

namespace window {

// `frame` is the window's outer rectangle at the saved position; `screens` the screens' rectangles.
QPoint OpeningPosition(const QRect& frame, const QList<QRect>& screens, const QPoint& designPosition);

} // namespace window
