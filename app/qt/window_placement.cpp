/*
 * Converts a window placement to and from its stored 44 bytes and puts a stored one back on
 * whatever screens are present. Decode checks only the length and bounds the size, so its
 * rectangle may lie anywhere; ApplyPlacement therefore sends it through FitToScreens before the
 * window gets it. Put and Get work byte by byte, which keeps the stored form independent of the
 * machine's byte order.
 */
#include "app/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace norvane::app {

namespace {

void Put(QByteArray& bytes, int at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

int32_t Get(const QByteArray& bytes, int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // Without the step through uint8_t, a byte 0xFF would widen to 0xFFFFFFFF where char is
        // signed and fill the higher bytes with ones.
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    }
    return static_cast<int32_t>(v);
}

// A width or height from two edges; a value read from the profile may hold
// any edges, so the difference is taken without overflow.
int Extent(int32_t from, int32_t to) {
    const int64_t extent = int64_t{to} - int64_t{from};
    return static_cast<int>(std::clamp<int64_t>(extent, 0, std::numeric_limits<int32_t>::max()));
}

int64_t Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : int64_t{common.width()} * common.height();
}

// Squared distance between two rectangles that do not meet.
int64_t Distance(const QRect& a, const QRect& b) {
    // QRect::right() is the last column inside, so an area ending at 1919 and a rectangle starting
    // at 2000 are 81 apart. Spans that overlap on this axis count as 0.
    const int64_t dx =
        std::max<int64_t>({0, int64_t{b.left()} - a.right(), int64_t{a.left()} - b.right()});
    const int64_t dy =
        std::max<int64_t>({0, int64_t{b.top()} - a.bottom(), int64_t{a.top()} - b.bottom()});
    return dx * dx + dy * dy;
}

// The area the rectangle lies on most, else the nearest one.
QRect AreaFor(const QRect& rect, const QList<QRect>& areas) {
    // Needs at least one area, as the result is dereferenced below; the callers check for an empty
    // list. On a tie the first one listed wins.
    const auto most = std::max_element(
        areas.begin(), areas.end(),
        [&](const QRect& a, const QRect& b) { return Overlap(rect, a) < Overlap(rect, b); });
    if (Overlap(rect, *most) > 0) {
        return *most;
    }
    return *std::min_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
        return Distance(rect, a) < Distance(rect, b);
    });
}

QRect BoundedBy(const QRect& rect, const QRect& area) {
    return QRect(rect.topLeft(), rect.size().boundedTo(area.size()));
}

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->availableGeometry());
    }
    return areas;
}

}  // namespace

QRect FitToScreens(const QRect& rect, const QList<QRect>& areas) {
    if (areas.isEmpty()) {
        return rect;
    }
    // Shrinking keeps the top left corner, so it can pull a rectangle off the screen: left -3000
    // and width 4000 on an area 1920 wide becomes -3000 to -1081. Hence the overlap is tested on
    // the result.
    QRect fitted = BoundedBy(rect, AreaFor(rect, areas));
    if (std::any_of(areas.begin(), areas.end(),
                    [&](const QRect& area) { return Overlap(fitted, area) > 0; })) {
        return fitted;
    }
    // The smaller rectangle may be nearest to another area, so the area is chosen again and bounds
    // the size once more; otherwise the upper limit of a clamp below could fall under its lower
    // one.
    const QRect area = AreaFor(fitted, areas);
    fitted = BoundedBy(fitted, area);
    // On an area 1920 by 1040 at the origin, an 800 by 600 rectangle at (5000, 100) has left
    // clamped to 0..1120 and top to 0..440, and lands at (1120, 100).
    fitted.moveTo(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1),
                  std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

void ApplyPlacement(QWidget& window, const WindowPlacement& placement,
                    const std::function<void()>& layOut) {
    const QList<QRect> areas = ScreenAreas();
    const QRect normal = FitToScreens(placement.normal, areas);
    window.setGeometry(normal);
    if (placement.showCommand == WindowPlacement::ShowMinimized) {
        window.setWindowState(Qt::WindowMinimized);
    } else if (placement.showCommand == WindowPlacement::ShowMaximized) {
        window.setWindowState(Qt::WindowMaximized);
        if (!areas.isEmpty()) {
            // Laid out at the maximised size, then given back its normal
            // size, which un-maximising restores.
            window.resize(AreaFor(normal, areas).size());
            layOut();
            window.setGeometry(normal);
            return;
        }
    }
    layOut();
}

QByteArray WindowPlacement::Encode() const {
    QByteArray bytes(kSize, '\0');
    // The right and bottom edges are stored one past the last pixel: left 100 and width 800 give
    // 900, where QRect::right() would say 899. Decode subtracts to match.
    const std::array<int32_t, 11> fields = {kSize,
                                            flags,
                                            showCommand,
                                            minPosition.x(),
                                            minPosition.y(),
                                            maxPosition.x(),
                                            maxPosition.y(),
                                            normal.left(),
                                            normal.top(),
                                            normal.x() + normal.width(),
                                            normal.y() + normal.height()};
    for (size_t i = 0; i < fields.size(); ++i) {
        Put(bytes, static_cast<int>(4 * i), fields[i]);
    }
    return bytes;
}

std::optional<WindowPlacement> WindowPlacement::Decode(const QByteArray& bytes) {
    // The size is tested first, so that no Get reads past the end.
    if (bytes.size() != kSize || Get(bytes, 0) != kSize) {
        return std::nullopt;
    }
    WindowPlacement placement;
    placement.flags = Get(bytes, 4);
    placement.showCommand = Get(bytes, 8);
    placement.minPosition = {Get(bytes, 12), Get(bytes, 16)};
    placement.maxPosition = {Get(bytes, 20), Get(bytes, 24)};
    const int32_t left = Get(bytes, 28);
    const int32_t top = Get(bytes, 32);
    placement.normal = QRect(left, top, Extent(left, Get(bytes, 36)), Extent(top, Get(bytes, 40)));
    return placement;
}

}  // namespace norvane::app
