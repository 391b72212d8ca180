#pragma once

#include <array>

namespace norvane::app {

// The controls of the main window, template 102.
enum ControlId : int {
    kCloseButton = 1,
    kDeviceList = 1000,
    kReSearchButton = 1001,
    kStatusLine = 1002,
    kSettingButton = 1011,
    kNasCallButton = 1012,
    kConnectButton = 1023,
    kMountButton = 1024,
};

// Disabled during a search until the first reply.
inline constexpr std::array<int, 4> kActionButtons = {kSettingButton, kNasCallButton,
                                                      kConnectButton, kMountButton};
// Disabled while a temporary address is being set; the setting button is then
// the one that ends the wait.
inline constexpr std::array<int, 5> kAddressSettingDisabled = {
    kDeviceList, kReSearchButton, kNasCallButton, kConnectButton, kMountButton};

}  // namespace norvane::app
