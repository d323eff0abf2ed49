/*
 * Keeps the saved top-left unless the frame meets no screen.
 */
#include "window/WindowPlacement.h"

#include <algorithm>

namespace window {

QPoint OpeningPosition(const QRect& frame, const QList<QRect>& screens, const QPoint& designPosition) {
    const bool seen = std::any_of(screens.begin(), screens.end(),
                                  [&](const QRect& screen) { return screen.intersects(frame); });
    // An empty screen list keeps the saved position too.
    return seen || screens.isEmpty() ? frame.topLeft() : designPosition;
}

} // namespace window
