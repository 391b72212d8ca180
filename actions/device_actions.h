#pragma once

namespace norvane::actions {

class DeviceActionWindow;
struct SelectedDevice;

// The handlers of the main window's action buttons and of a double click on
// its device list.
class CDeviceActions {
public:
    explicit CDeviceActions(DeviceActionWindow& window);

    // Each button ends the address-setting wait when it is on and does
    // nothing else; the double click does not look at it. (x, y): where the
    // menu opens, in screen coordinates: the setting button's top-left
    // corner, or the cursor.
    void OnSetting(int x, int y);
    void OnDblclkDeviceList(int x, int y);
    void OnNasCall();
    void OnConnect();
    void OnMount();
    // The selected-device lookup, then the management menu at (x, y).
    void ManageSelectedDevice(int x, int y);

    // The command chosen for the action in progress; 0 lets the menu ask.
    int menuChoice = 0;

private:
    // The selected-device lookup, then `action`, unless the click only ends
    // the address-setting wait.
    void ActOnSelected(void (*action)(DeviceActionWindow&, const SelectedDevice&));

    DeviceActionWindow& window;
};

}  // namespace norvane::actions
