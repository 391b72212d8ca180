#pragma once

#include <QFont>
#include <QRect>

namespace norvane::platform {

// The dialogs' font: 9 points of a Japanese-capable family, else the default.
QFont DialogFont();

// The average character width of dialog units: the mean advance of the
// Latin letters A to Z and a to z, rounded to a whole pixel.
int BaseCharWidth(const QFont& font);

// A rectangle of a dialog template, given in dialog units of `font`, in
// pixels: x units are a quarter of the average character width
// (BaseCharWidth), y units an eighth of the character height.
QRect DluRect(const QFont& font, int x, int y, int width, int height);

}  // namespace norvane::platform
