/*
 * Builds a QFont at a pixel height and weight from a list of Japanese-capable families tried in
 * order, the sans-serif style hint covering the case where none is installed.
 */
#include "window/DesignFonts.h"

#include <QStringList>

namespace window {

QFont DesignFont(int pixelHeight, QFont::Weight weight) {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                      QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

} // namespace window
