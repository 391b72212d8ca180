#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/device_record.h"
#include "protocol/list_row_ref.h"

namespace norvane::actions {

class DeviceActionWindow;

// The appliance an action is for: a copy of its record in the window's
// listed records of `recordKind`, its row's reference, and the list's
// generation when it was looked up.
struct SelectedDevice {
    uint32_t recordKind = 0;
    // A copy: the listed records may be rebuilt while an action's dialogs are open.
    protocol::DeviceRecord record;
    protocol::ListRowRef ref;
    uint64_t generation = 0;
};

// The first steps of every device action: stops the search (always), then
// the first selected row's appliance. Nothing when no row is selected or its
// reference names no listed record (packet kind 1 with record kind 1, packet
// kind 2 with record kind 2 or 3, an index within that kind's records).
// Reads the listed records only.
std::optional<SelectedDevice> LookUpSelectedDevice(DeviceActionWindow& window);

// ResolveDeviceAddress for the selected appliance, on a copy of its record:
// the flow's edits (the temporary address, the kind-2 hardware address) go
// back into the listed record when the list has not changed meanwhile.
int ResolveSelectedAddress(DeviceActionWindow& window, const SelectedDevice& device,
                           std::string& text);

}  // namespace norvane::actions
