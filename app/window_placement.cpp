#include "app/window_placement.h"

#include <algorithm>
#include <array>
#include <limits>

namespace norvane::app {

namespace {

// Lowest byte first, whatever the machine's own order: 44 becomes 2C 00 00 00. The caller makes
// sure that four bytes exist from `at` on.
void Put(QByteArray& bytes, int at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

int32_t Get(const QByteArray& bytes, int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // The step through uint8_t matters where char is signed: a byte of FF would otherwise
        // widen to FFFFFFFF and overwrite the higher bytes.
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    }
    return static_cast<int32_t>(v);
}

// A width or height from two edges; a value read from the profile may hold
// any edges, so the difference is taken without overflow.
int Extent(int32_t from, int32_t to) {
    const int64_t extent = int64_t{to} - int64_t{from};
    // Reversed edges give 0: from 100 to 40 is -60, clamped to 0.
    return static_cast<int>(std::clamp<int64_t>(extent, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

QByteArray WindowPlacement::Encode() const {
    QByteArray bytes(kSize, '\0');
    // The position in this array is the stored offset divided by four: normal.left() is entry 7,
    // at byte 28. The last two are edges one past the last pixel, so left 10 and width 100 store
    // 110, and Decode gets 100 back.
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
    if (bytes.size() != kSize) {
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
