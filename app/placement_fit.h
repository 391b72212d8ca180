#pragma once

#include <cstdint>
#include <vector>

namespace norvane::app {

// A rectangle of the desktop by its top-left corner and size. 64-bit, so
// that any stored edges and every sum of them fit.
struct PlacementRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t width = 0;
    int64_t height = 0;

    bool operator==(const PlacementRect&) const = default;
};

// A stored rectangle fitted to screens with these available areas: never
// larger than the area of the screen it lies on most (or the nearest one),
// and moved into the nearest area when it lies off every screen, so that a
// value from another set of screens can neither hide the window nor make it
// huge. Without areas, the rectangle as it is.
PlacementRect FitToScreens(const PlacementRect& rect, const std::vector<PlacementRect>& areas);

}  // namespace norvane::app
