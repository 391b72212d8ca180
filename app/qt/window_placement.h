#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace norvane::app {

// A window's placement in the stored 44-byte little-endian layout: length,
// flags, show command, minimised and maximised positions, normal rectangle
// (left, top, right, bottom).
struct WindowPlacement {
    static constexpr int kSize = 44;
    enum ShowCommand : int32_t { ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3 };

    int32_t flags = 0;
    int32_t showCommand = ShowNormal;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normal;

    QByteArray Encode() const;
    // Nothing for a value of another length or whose length field says
    // another length.
    static std::optional<WindowPlacement> Decode(const QByteArray& bytes);
};

// A stored rectangle fitted to screens with these available areas: never
// larger than the area of the screen it lies on most (or the nearest one), and
// moved into the nearest area when it lies off every screen, so that a value
// from another set of screens can neither hide the window nor make it huge.
QRect FitToScreens(const QRect& rect, const QList<QRect>& areas);

// Gives a window that is not shown yet its stored placement on the current
// screens, and has it lay out its controls (`layOut`): a hidden window is told
// its new size only when shown, and what it sets up from its controls' sizes
// before that must see them. A maximised window lays them out at its screen's
// maximised size.
void ApplyPlacement(QWidget& window, const WindowPlacement& placement,
                    const std::function<void()>& layOut);

}  // namespace norvane::app
