/*
 * Sends the call datagram to the selected appliance: the support flag is checked first, then the
 * address resolved, then an endpoint opened just for the one send.
 */
#include "actions/device_call.h"

#include <string>

#include "actions/action_messages.h"
#include "actions/device_action_window.h"
#include "actions/selected_device.h"
#include "platform/qt/template_dialog.h"

namespace norvane::actions {
namespace {

constexpr uint16_t kDevicePort = 2010;

}  // namespace

void CallDevice(DeviceActionWindow& window, const SelectedDevice& device) {
    if ((device.record.flags() & protocol::FlagDeviceCall) == 0) {
        ShowNotSupported(&window.Window());
        return;
    }
    // The device is const, so the address lookup gets a record of its own to work on.
    protocol::DeviceRecord record = device.record;
    std::string address;
    if (address::ResolveDeviceAddress(window, device.recordKind, record, device.ref, address) ==
        0) {
        return;
    }
    if (window.OpenEndpoint() == 0) {
        return;
    }
    window.Client().SendCall(kDevicePort, device.ref.packetIdKind, address.c_str(), nullptr);
    window.CloseEndpoint();
}

}  // namespace norvane::actions
