/*
 * Feeds stored window rectangles through FitToScreens, one table row at a time, and compares the
 * result with the expected rectangle. The rows pin down a few rules: size is cut to that of the
 * chosen screen, a window that still overlaps a screen keeps its position, and one that lies off
 * every screen is moved fully onto the nearest. Coordinates at the ends of the 32-bit range are
 * included because left plus width can overflow there.
 */
#include "app/placement_fit.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace norvane::app {
namespace {

TEST(PlacementFit, AnyStoredEdgesEndOnAScreen) {
    // Rectangles are left, top, width, height, so right spans 1280 to 3200 and adjoins left
    // without a gap.
    const PlacementRect left{0, 0, 1280, 1000};
    const PlacementRect right{1280, 0, 1920, 1080};
    constexpr int64_t kMin = INT32_MIN;
    constexpr int64_t kMax = INT32_MAX;
    struct Case {
        const char* what;
        PlacementRect stored;
        std::vector<PlacementRect> areas;
        PlacementRect fitted;
    };
    // Off-screen example: left 1300 lies beyond 1280, so it becomes 1280 - 600 = 680. With two
    // screens, 3500 becomes 3200 - 600 = 2600. The window at 1200 covers only 80 columns of the
    // first screen, so the second sets its size, yet its left edge stays at 1200. Without screens
    // nothing changes.
    for (const Case& c : {
             Case{"inside", {100, 100, 600, 300}, {left}, {100, 100, 600, 300}},
             Case{"partly off keeps its place",
                  {1000, 900, 600, 300},
                  {left},
                  {1000, 900, 600, 300}},
             Case{"huge", {0, 0, kMax, kMax}, {left}, {0, 0, 1280, 1000}},
             Case{"right of the screen", {1300, 200, 600, 300}, {left}, {680, 200, 600, 300}},
             Case{"above and left", {-5000, -900, 600, 300}, {left}, {0, 0, 600, 300}},
             Case{"left and top at the lowest edge",
                  {kMin, kMin, 600, 300},
                  {left},
                  {0, 0, 600, 300}},
             Case{"left at the lowest edge, huge",
                  {kMin, 10, kMax, 300},
                  {left},
                  {0, 10, 1280, 300}},
             Case{"top at the lowest edge beside two screens",
                  {1500, kMin, 600, 300},
                  {left, right},
                  {1500, 0, 600, 300}},
             Case{"at the highest edges", {kMax - 1, kMax - 1, 1, 1}, {left}, {1279, 999, 1, 1}},
             Case{"bounded by the screen it lies on most",
                  {1200, 0, 2500, 1200},
                  {left, right},
                  {1200, 0, 1920, 1080}},
             Case{"off both, nearest is the second",
                  {3500, 500, 600, 300},
                  {left, right},
                  {2600, 500, 600, 300}},
             Case{"no screens", {kMin, 0, 10, 10}, {}, {kMin, 0, 10, 10}},
         }) {
        const PlacementRect fitted = FitToScreens(c.stored, c.areas);
        EXPECT_EQ(fitted, c.fitted) << c.what << ": " << fitted.left << "," << fitted.top << " "
                                    << fitted.width << "x" << fitted.height;
    }
}

}  // namespace
}  // namespace norvane::app
