#pragma once
// The program's typeface at a pixel height. IPA P Gothic (Debian's fonts-ipafont-gothic) stands in for
// the proportional Japanese Gothic the window is laid out for; without it the first installed
// Japanese-capable sans-serif face takes its place.

#include <QFont>

namespace window {

QFont DesignFont(int pixelHeight, QFont::Weight weight = QFont::Normal);

} // namespace window
