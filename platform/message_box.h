#pragma once

#include <string_view>

namespace norvane::platform {

// Message box types and answers, with the numbers the texts and callers of
// the window use.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Modal message boxes owned by one window.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows `text` under `caption` (UTF-8) and waits for the answer, running
    // a nested message loop in which the window's other messages (timers,
    // posted messages) are still handled. `type`: MB_OK or MB_YESNO,
    // optionally with MB_ICONEXCLAMATION. Answers IDOK for MB_OK, IDYES or
    // IDNO for MB_YESNO; a yes/no box has no cancel, so only its buttons
    // answer it.
    virtual int ShowMessage(std::string_view text, std::string_view caption, unsigned type) = 0;
};

}  // namespace norvane::platform
