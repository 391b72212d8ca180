/*
 * Sends the selected appliance one call datagram: flag check, address, endpoint, send, in that
 * order, ending quietly if the address or the endpoint is not to be had.
 */
#include "actions/device_call.h"

#include <string>

#include "actions/action_messages.h"
#include "actions/device_action_window.h"
#include "actions/selected_device.h"
#include "protocol/host_conf_packet.h"

namespace norvane::actions {

void CallDevice(DeviceActionWindow& window, const SelectedDevice& device) {
    if ((device.record.flags() & protocol::FlagDeviceCall) == 0) {
        ShowNotSupported(window.Boxes());
        return;
    }
    std::string address;
    if (ResolveSelectedAddress(window, device, address) == 0) {
        return;
    }
    if (window.OpenEndpoint() == 0) {
        return;
    }
    window.Client().SendCall(protocol::kAppliancePort, device.ref.packetIdKind, address.c_str(),
                             nullptr);
    // Reached only after OpenEndpoint succeeded; the early returns above have nothing to close.
    window.CloseEndpoint();
}

}  // namespace norvane::actions
