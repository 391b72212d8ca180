#pragma once

#include <string>
#include <vector>

namespace norvane::platform {

// One entry of a popup menu: a command with its text (UTF-8), or a
// separator. Commands are above 0.
struct MenuItem {
    int command = 0;
    std::string text;
    bool separator = false;
};

// Popup menus owned by one window.
class PopupMenu {
public:
    virtual ~PopupMenu() = default;

    // Shows the items in order with the menu's top-left corner at (x, y) in
    // screen coordinates and waits (TrackPopupMenu with TPM_RETURNCMD): the
    // chosen command, or 0 when the menu is dismissed. A separator is shown
    // also as the first item. Runs a nested message loop like a message box.
    virtual int ShowPopupMenu(int x, int y, const std::vector<MenuItem>& items) = 0;
};

}  // namespace norvane::platform
