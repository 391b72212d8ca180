#include "actions/share_access.h"

#include <string>

#include "actions/device_action_window.h"
#include "actions/selected_device.h"

namespace norvane::actions {
namespace {

// The appliance's address, or empty when the action is to end.
std::string AddressOf(DeviceActionWindow& window, const SelectedDevice& device) {
    std::string address;
    if (ResolveSelectedAddress(window, device, address) == 0) {
        address.clear();
    }
    return address;
}

}  // namespace

void OpenShares(DeviceActionWindow& window, const SelectedDevice& device) {
    const std::string address = AddressOf(window, device);
    if (!address.empty()) {
        window.Launcher().OpenShares(address);
    }
}

void MapShare(DeviceActionWindow& window, const SelectedDevice& device) {
    const std::string address = AddressOf(window, device);
    if (!address.empty()) {
        window.Launcher().MapShare(address);
    }
}

}  // namespace norvane::actions
