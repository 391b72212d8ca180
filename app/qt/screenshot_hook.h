#pragma once

namespace norvane::app {

// Screenshot hook for the demo (scripts/run --demo) and the start-up
// benchmark: with NORVANE_SCREENSHOT=FILE the shown window saves a picture of
// itself to FILE and every window closes, NORVANE_SCREENSHOT_DELAY_MS
// (default 4000) after start; with 0, as soon as its first frame
// is on the screen. FILE is created before the picture is taken, so its
// creation marks that moment. Call once the application object exists.
void ScheduleScreenshot();

}  // namespace norvane::app
