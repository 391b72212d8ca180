#pragma once

#include <cstdint>
#include <optional>

#include "protocol/device_record.h"
#include "protocol/list_row_ref.h"

namespace norvane::actions {

class DeviceActionWindow;

// The appliance an action is for: its record in the window's listed records
// of `recordKind` (changed in place by the address flow) and its row's
// reference.
struct SelectedDevice {
    uint32_t recordKind = 0;
    // A copy: the listed records may be rebuilt while an action's dialogs are open.
    protocol::DeviceRecord record;
    protocol::ListRowRef ref;
};

// The first steps of every device action: stops the search (always), then
// the first selected row's appliance. Nothing when no row is selected or its
// reference names no listed record (packet kind 1 with record kind 1, packet
// kind 2 with record kind 2 or 3, an index within that kind's records).
std::optional<SelectedDevice> LookUpSelectedDevice(DeviceActionWindow& window);

}  // namespace norvane::actions
