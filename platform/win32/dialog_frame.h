#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <vector>

#include "platform/window_frame.h"

namespace norvane::platform::win32 {

// How a control follows the window's edges when the window is resized.
struct Anchor {
    enum class Horizontal { Left, Right, Stretch };
    enum class Vertical { Top, Bottom, Stretch };
    int id;
    Horizontal horizontal;
    Vertical vertical;
};

// The main dialog's frame: its placement (GetWindowPlacement and
// SetWindowPlacement with the 44-byte WINDOWPLACEMENT), its minimum size
// and the anchoring of its controls, and its About box. The dialog hands it
// WM_SIZE and WM_GETMINMAXINFO through HandleMessage.
class DialogFrame : public WindowFrame {
public:
    DialogFrame(HWND dialog, std::vector<Anchor> anchors);

    bool GetPlacement(std::vector<uint8_t>& placement) const override;
    // Refuses any length but 44; a normal rectangle off every screen, or
    // larger than the work area, is moved and shrunk into the work area of
    // the nearest monitor.
    bool SetPlacement(const std::vector<uint8_t>& placement) override;
    void CaptureLayout() override;
    void ShowAbout() override;

    // WM_SIZE and WM_GETMINMAXINFO; true with `result` when handled.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    struct Kept {
        Anchor anchor;
        RECT start;  // the control's window rectangle when captured, screen
    };
    void Layout();

    HWND dialog;
    std::vector<Anchor> anchors;
    std::vector<Kept> kept;
    RECT startWindow{};
    SIZE minimum{};
};

// Fits `rect` into `area`: as large as it fits, moved in from the edges it
// crosses.
RECT FitIntoArea(const RECT& rect, const RECT& area);

}  // namespace norvane::platform::win32
