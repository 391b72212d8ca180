/*
 * Picks the dialogs' font and converts dialog units to pixels with that font's measurements.
 */
#include "platform/qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace norvane::platform {

QFont DialogFont() {
    QFont font;
    // Proportional first, like the templates' own face.
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"IPAPGothic", "IPAGothic"}) {
        if (families.contains(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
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

QRect DluRect(const QFont& font, int x, int y, int width, int height) {
    const QFontMetrics metrics(font);
    const int cx = metrics.averageCharWidth();
    const int cy = metrics.height();
    // Position and size are rounded separately, so neighbouring edges may differ by a pixel.
    return {Scale(x, cx, 4), Scale(y, cy, 8), Scale(width, cx, 4), Scale(height, cy, 8)};
}

}  // namespace norvane::platform
