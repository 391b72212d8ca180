#pragma once

#include <QByteArray>
#include <QRect>
#include <cstdint>
#include <optional>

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
    // Nothing for a value of another length.
    static std::optional<WindowPlacement> Decode(const QByteArray& bytes);
};

}  // namespace norvane::app
