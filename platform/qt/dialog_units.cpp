#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

namespace norvane::platform {

QFont DialogFont() {
    QFont font;
    // Proportional first, like the templates' own face; dialog units follow
    // whichever is found (BaseCharWidth). Asked for by name rather than
    // looked up in the font list, which names them in the user's language
    // ("IPA Pゴシック" in a Japanese locale).
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")});
    font.setPointSize(9);
    return font;
}

namespace {

int Scale(int units, int base, int divisor) {
    // Rounds to the nearest pixel in whole numbers: 7 units at base 6 and divisor 4 are 10.5, and
    // (84 + 4) / 8 gives 11.
    return (units * base * 2 + divisor) / (2 * divisor);
}

}  // namespace

int BaseCharWidth(const QFont& font) {
    // As the dialog manager of the templates measures it: the mean advance of
    // the 52 Latin letters, rounded. A Japanese font's own average counts its
    // wide glyphs as the templates' font does not, and cuts their captions.
    const int letters = QFontMetrics(font).horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}

QRect DluRect(const QFont& font, int x, int y, int width, int height) {
    const QFontMetrics metrics(font);
    const int cx = BaseCharWidth(font);
    const int cy = metrics.height();
    return {Scale(x, cx, 4), Scale(y, cy, 8), Scale(width, cx, 4), Scale(height, cy, 8)};
}

}  // namespace norvane::platform
