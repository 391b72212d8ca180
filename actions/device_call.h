#pragma once

namespace norvane::actions {

class DeviceActionWindow;
struct SelectedDevice;

// The call command for the selected appliance: message 130 when it does not
// support the call (no address is asked for then), else one datagram to port
// 2010 of its address, on an endpoint opened and closed for it. Nothing is
// awaited; a failure to send is silent.
void CallDevice(DeviceActionWindow& window, const SelectedDevice& device);

}  // namespace norvane::actions
