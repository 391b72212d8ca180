#pragma once

#include <cstdint>
#include <string>

#include "actions/selected_device.h"
#include "protocol/device_record.h"

class QWidget;

namespace norvane::actions {

class DeviceActionWindow;

// Offer bits: the ways of reaching an appliance's management it supports.
enum OfferBit : uint8_t {
    OfferWebUi = 1,
    OfferRavarOdor = 2,
    OfferDuvavi = 4,
    OfferRemoteDesktop = 8,
};

// Menu commands, also the way chosen without a menu; 0 is none.
enum ManageCommand : int {
    CommandNone = 0,
    CommandWebUi = 1,
    CommandRemoteDesktop = 2,
    CommandRavarOdor = 3,
    CommandDuvavi = 4,
};

// The offer bits of a record listed under `recordKind` (1, 2 or 3).
uint8_t OfferBits(uint32_t recordKind, const protocol::DeviceRecord& record);

// The command for the offer bits: a single offer (or none) without a menu,
// else a popup menu with its top-left corner at (x, y) in screen
// coordinates, owned by `owner`: the Web UI, then each other item after a
// separator. 0 when the menu is dismissed.
int ShowManageMenu(QWidget* owner, int x, int y, uint8_t bits);

// "http://address[:port][/webUiPath]".
std::string WebUiUrl(const std::string& address, const protocol::DeviceRecord& record);

// The way of offering and starting for the selected appliance, the menu at
// (x, y). `choice` is the remembered command: the menu is asked only while
// it is 0, and a dismissed menu ends the action before any address is asked
// for.
void ManageDevice(DeviceActionWindow& window, const SelectedDevice& device, int x, int y,
                  int& choice);

}  // namespace norvane::actions
