#include "actions/selected_device.h"

#include "actions/device_action_window.h"
#include "protocol/host_conf_packet.h"

namespace norvane::actions {
namespace {

// The record kind a reference names, or 0.
uint32_t KindOf(const protocol::ListRowRef& ref) {
    if (ref.packetIdKind == protocol::kPacketIdQuintor) {
        return protocol::kRecordQuintor;
    }
    if (ref.packetIdKind == protocol::kPacketIdTorvex &&
        (ref.recordKind == protocol::kRecordTorvexDisks ||
         ref.recordKind == protocol::kRecordTorvexArrays)) {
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
    const DeviceActionWindow& reader = window;
    const std::vector<protocol::DeviceRecord>& records = reader.listedRecords()[kind - 1];
    if (ref.index >= records.size()) {
        return std::nullopt;
    }
    return SelectedDevice{kind, records[ref.index], ref, window.ListGeneration()};
}

int ResolveSelectedAddress(DeviceActionWindow& window, const SelectedDevice& device,
                           std::string& text) {
    protocol::DeviceRecord record = device.record;
    const int length =
        address::ResolveDeviceAddress(window, device.recordKind, record, device.ref, text);
    // Where the listed record is the reference's, ref.recordKind names it.
    protocol::ListRowRef listed = device.ref;
    listed.recordKind = device.recordKind;
    window.WriteBackRecord(device.generation, listed, device.record, record);
    return length;
}

}  // namespace norvane::actions
