/*
 * Turns the window's selected row into a copy of the appliance record behind it. The row picks a
 * reference, and the reference picks a record list and an index in it. The row, kind and index are
 * each checked before use, and a failed check yields nothing.
 */
#include "actions/selected_device.h"

#include "actions/device_action_window.h"

namespace norvane::actions {
namespace {

// The record kind a reference names, or 0.
uint32_t KindOf(const protocol::ListRowRef& ref) {
    if (ref.packetIdKind == 1) {
        return 1;
    }
    if (ref.packetIdKind == 2 && (ref.recordKind == 2 || ref.recordKind == 3)) {
        return ref.recordKind;
    }
    return 0;
}

}  // namespace

std::optional<SelectedDevice> LookUpSelectedDevice(DeviceActionWindow& window) {
    window.StopSearch();
    const int row = window.SelectedRow();
    const std::vector<protocol::ListRowRef>& refs = window.rowRefs();
    if (row < 0 || static_cast<size_t>(row) >= refs.size()) {
        return std::nullopt;
    }
    const protocol::ListRowRef ref = refs[static_cast<size_t>(row)];
    const uint32_t kind = KindOf(ref);
    if (kind == 0) {
        return std::nullopt;
    }
    // Kinds start at 1 and the lists at 0, so a record of kind 3 is in list 2.
    std::vector<protocol::DeviceRecord>& records = window.listedRecords()[kind - 1];
    if (ref.index >= records.size()) {
        return std::nullopt;
    }
    return SelectedDevice{kind, records[ref.index], ref};
}

}  // namespace norvane::actions
