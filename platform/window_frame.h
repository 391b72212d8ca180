#pragma once

#include <cstdint>
#include <vector>

namespace norvane::platform {

// The main window's frame: its stored placement in the 44-byte
// WINDOWPLACEMENT layout (little-endian: length, flags, show command,
// minimised and maximised positions, normal rectangle), and the anchoring
// of its controls to its edges.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    // The window's placement now; false when it cannot be read.
    virtual bool GetPlacement(std::vector<uint8_t>& placement) const = 0;
    // Applies a 44-byte placement (fitted to the screens there are) and lays
    // the controls out for it; false when it is refused.
    virtual bool SetPlacement(const std::vector<uint8_t>& placement) = 0;
    // CaptureLayout: the window's size becomes its minimum, and every
    // control's distances to the window's edges are kept from now on.
    virtual void CaptureLayout() = 0;
    // The About box (template 100), modal.
    virtual void ShowAbout() = 0;
};

}  // namespace norvane::platform
