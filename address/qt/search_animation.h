#pragma once

#include <QPixmap>
#include <vector>

namespace norvane::address {

inline constexpr int kAnimationFrames = 11;
inline constexpr int kAnimationWidth = 48;
inline constexpr int kAnimationHeight = 50;
// 142857 microseconds a frame: 7 frames a second.
inline constexpr int kAnimationFrameMs = 143;

// The search clip: a lens that passes over a network of hosts, one looked
// at in each frame.
std::vector<QPixmap> SearchAnimationFrames();

}  // namespace norvane::address
