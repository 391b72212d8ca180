#pragma once

namespace norvane::actions {

class DeviceActionWindow;
struct SelectedDevice;

// 接続: the appliance's shares (smb://address/) in the file manager.
void OpenShares(DeviceActionWindow& window, const SelectedDevice& device);

// マウント: the connect dialog for the appliance's share Public when it
// exists, else for the appliance itself; the window shows the wait cursor
// until the dialog has closed. A mounted share opens in the file manager.
void MapShare(DeviceActionWindow& window, const SelectedDevice& device);

}  // namespace norvane::actions
