#pragma once

#include "platform/win32/windows_api.h"

namespace norvane::platform::win32 {

// The start-up benchmark's mark: with NORVANE_FIRST_FRAME=FILE, paints the
// shown window and its controls at once and then creates FILE, whose
// creation marks the first frame on the screen; true when it did, and the
// caller then closes. Without the variable, false and nothing happens.
bool MarkFirstFrame(HWND window);

}  // namespace norvane::platform::win32
