/*
 * Turns button presses and double clicks into work on the selected appliance. The handlers go
 * through LookUpSelectedDevice and act on its result only if there is one; no selection means
 * nothing happens.
 */
#include "actions/device_actions.h"

#include "actions/device_action_window.h"
#include "actions/device_call.h"
#include "actions/manage_menu.h"
#include "actions/selected_device.h"
#include "actions/share_access.h"

namespace norvane::actions {

CDeviceActions::CDeviceActions(DeviceActionWindow& window) : window(window) {}

void CDeviceActions::OnSetting(int x, int y) {
    if (window.IsSettingAddress()) {
        window.EndAddressSetting();
        return;
    }
    // ManageDevice stores the picked command here, so a leftover 2 would skip the menu and repeat
    // Remote Desktop.
    menuChoice = 0;
    ManageSelectedDevice(x, y);
}

void CDeviceActions::OnDblclkDeviceList(int x, int y) {
    menuChoice = 0;
    ManageSelectedDevice(x, y);
}

void CDeviceActions::OnNasCall() {
    ActOnSelected(CallDevice);
}

void CDeviceActions::OnConnect() {
    ActOnSelected(OpenShares);
}

void CDeviceActions::OnMount() {
    ActOnSelected(MapShare);
}

void CDeviceActions::ActOnSelected(void (*action)(DeviceActionWindow&, const SelectedDevice&)) {
    if (window.IsSettingAddress()) {
        window.EndAddressSetting();
        return;
    }
    if (const std::optional<SelectedDevice> device = LookUpSelectedDevice(window)) {
        action(window, *device);
    }
}

// Does not reset menuChoice itself: a caller that leaves a command in it gets that command without
// a menu.
void CDeviceActions::ManageSelectedDevice(int x, int y) {
    const std::optional<SelectedDevice> device = LookUpSelectedDevice(window);
    if (device) {
        ManageDevice(window, *device, x, y, menuChoice);
    }
}

}  // namespace norvane::actions
