#pragma once

#include <QObject>

namespace norvane::actions {

class DeviceActionWindow;

// The handlers of the main window's action buttons and of a double click on
// its device list.
class CDeviceActions : public QObject {
public:
    // Controls of the main window.
    static constexpr int kDeviceList = 1000;
    static constexpr int kSettingButton = 1011;

    explicit CDeviceActions(DeviceActionWindow& window);

    // Connects the window's buttons and list to the handlers; once, after
    // the window has made its controls.
    void WireControls();

    void OnSetting();
    void OnDblclkDeviceList();
    // The selected-device lookup, then the management menu at (x, y).
    void ManageSelectedDevice(int x, int y);

    // The command chosen for the action in progress; 0 lets the menu ask.
    int menuChoice = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DeviceActionWindow& window;
    QObject* listViewport = nullptr;
};

}  // namespace norvane::actions
