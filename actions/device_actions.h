#pragma once

#include <QObject>

namespace norvane::actions {

class DeviceActionWindow;
struct SelectedDevice;

// The handlers of the main window's action buttons and of a double click on
// its device list.
class CDeviceActions : public QObject {
public:
    // Controls of the main window.
    static constexpr int kDeviceList = 1000;
    static constexpr int kSettingButton = 1011;
    static constexpr int kNasCallButton = 1012;
    static constexpr int kConnectButton = 1023;
    static constexpr int kMountButton = 1024;

    explicit CDeviceActions(DeviceActionWindow& window);

    // Connects the window's buttons and list to the handlers; once, after
    // the window has made its controls.
    void WireControls();

    // Each button ends the address-setting wait when it is on and does
    // nothing else; the double click does not look at it.
    void OnSetting();
    void OnDblclkDeviceList();
    void OnNasCall();
    void OnConnect();
    void OnMount();
    // The selected-device lookup, then the management menu at (x, y).
    void ManageSelectedDevice(int x, int y);

    // The command chosen for the action in progress; 0 lets the menu ask.
    int menuChoice = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selected-device lookup, then `action`, unless the click only ends
    // the address-setting wait.
    void ActOnSelected(void (*action)(DeviceActionWindow&, const SelectedDevice&));

    DeviceActionWindow& window;
    QObject* listViewport = nullptr;
};

}  // namespace norvane::actions
