#pragma once

#include <cstdint>
#include <string>

#include "actions/selected_device.h"
#include "app/management_urls.h"
#include "platform/popup_menu.h"

namespace norvane::actions {

class DeviceActionWindow;

using app::OfferBit;
using app::OfferBits;

// Menu commands, also the way chosen without a menu; 0 is none.
enum ManageCommand : int {
    CommandNone = 0,
    CommandWebUi = 1,
    CommandRemoteDesktop = 2,
    CommandRavarOdor = 3,
    CommandDuvavi = 4,
};

// The command for the offer bits: a single offer (or none) without a menu,
// else a popup menu with its top-left corner at (x, y) in screen
// coordinates: the Web UI, then each other item after a separator. 0 when
// the menu is dismissed.
int ShowManageMenu(platform::PopupMenu& menu, int x, int y, uint8_t bits);

// The way of offering and starting for the selected appliance, the menu at
// (x, y). `choice` is the remembered command: the menu is asked only while
// it is 0, and a dismissed menu ends the action before any address is asked
// for. A page whose URL would name another host than the appliance's
// address is not opened; a message says so.
void ManageDevice(DeviceActionWindow& window, const SelectedDevice& device, int x, int y,
                  int& choice);

}  // namespace norvane::actions
