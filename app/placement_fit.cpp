#include "app/placement_fit.h"

#include <algorithm>

namespace norvane::app {

namespace {

int64_t Right(const PlacementRect& r) {
    return r.left + r.width;
}

int64_t Bottom(const PlacementRect& r) {
    return r.top + r.height;
}

int64_t Overlap(const PlacementRect& a, const PlacementRect& b) {
    const int64_t w = std::min(Right(a), Right(b)) - std::max(a.left, b.left);
    const int64_t h = std::min(Bottom(a), Bottom(b)) - std::max(a.top, b.top);
    // Each side is below 2^33 for rectangles from 32-bit edges.
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between two rectangles that do not meet (pixels apart,
// as their last rows and columns are).
int64_t Distance(const PlacementRect& a, const PlacementRect& b) {
    const int64_t dx = std::max<int64_t>({0, b.left - (Right(a) - 1), a.left - (Right(b) - 1)});
    const int64_t dy = std::max<int64_t>({0, b.top - (Bottom(a) - 1), a.top - (Bottom(b) - 1)});
    return dx * dx + dy * dy;
}

// The area the rectangle lies on most, else the nearest one.
const PlacementRect& AreaFor(const PlacementRect& rect, const std::vector<PlacementRect>& areas) {
    const auto most = std::max_element(areas.begin(), areas.end(),
                                       [&](const PlacementRect& a, const PlacementRect& b) {
                                           return Overlap(rect, a) < Overlap(rect, b);
                                       });
    if (Overlap(rect, *most) > 0) {
        return *most;
    }
    return *std::min_element(areas.begin(), areas.end(),
                             [&](const PlacementRect& a, const PlacementRect& b) {
                                 return Distance(rect, a) < Distance(rect, b);
                             });
}

PlacementRect BoundedBy(PlacementRect rect, const PlacementRect& area) {
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    return rect;
}

}  // namespace

PlacementRect FitToScreens(const PlacementRect& rect, const std::vector<PlacementRect>& areas) {
    if (areas.empty()) {
        return rect;
    }
    PlacementRect fitted = BoundedBy(rect, AreaFor(rect, areas));
    if (std::any_of(areas.begin(), areas.end(),
                    [&](const PlacementRect& area) { return Overlap(fitted, area) > 0; })) {
        return fitted;
    }
    const PlacementRect& area = AreaFor(fitted, areas);
    fitted = BoundedBy(fitted, area);
    fitted.left = std::clamp(fitted.left, area.left, Right(area) - fitted.width);
    fitted.top = std::clamp(fitted.top, area.top, Bottom(area) - fitted.height);
    return fitted;
}

}  // namespace norvane::app
