#pragma once

#include <string_view>

namespace norvane::platform {

// Message box types and answers, with the numbers of the platform's message
// boxes; named apart from the macros of windows.h that carry the same numbers.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbIconExclamation = 0x30;

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Modal message boxes owned by one window.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows `text` under `caption` (UTF-8) and waits for the answer, running
    // a nested message loop in which the window's other messages (timers,
    // posted messages) are still handled. `type`: kMbOk or kMbYesNo,
    // optionally with kMbIconExclamation. Answers kIdOk for kMbOk, kIdYes or
    // kIdNo for kMbYesNo; a yes/no box has no cancel, so only its buttons
    // answer it.
    virtual int ShowMessage(std::string_view text, std::string_view caption, unsigned type) = 0;
};

}  // namespace norvane::platform
