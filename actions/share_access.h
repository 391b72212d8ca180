#pragma once

namespace norvane::actions {

class DeviceActionWindow;
struct SelectedDevice;

// 接続: the appliance's shares in the file manager (the launcher's
// OpenShares).
void OpenShares(DeviceActionWindow& window, const SelectedDevice& device);

// マウント: the connect dialog for the appliance's share Public when it
// exists, else for the appliance itself (the launcher's MapShare).
void MapShare(DeviceActionWindow& window, const SelectedDevice& device);

}  // namespace norvane::actions
