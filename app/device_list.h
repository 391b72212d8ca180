#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/device_rows.h"
#include "platform/list_control.h"
#include "protocol/discovery_client.h"

namespace norvane::app {

// The device list's rows, kept in step with the discovery client's three
// tables on a list control. After every change the rows, their references,
// the record copies and the pending row are those of a rebuild from the
// tables; a change that follows the last one seen costs one row, whatever
// the number of rows listed. Cell texts are made when the row is built and
// stay as the appliance reported them, whatever later happens to the record
// copy.
class DeviceList {
public:
    using Tables = std::array<std::vector<protocol::DeviceRecord>*, 3>;

    explicit DeviceList(platform::ListControl& list);

    // Brings the rows in step with `tables`, whose last change is `change`.
    // `pendingMac` is the awaited hardware address while an address is being
    // set. Sets byte 15 of every name it lists in the table entry itself.
    void Follow(Tables tables, const protocol::TableChange& change,
                const std::optional<protocol::MacAddress>& pendingMac);
    // Deletes the shown rows but keeps the records and references behind
    // them; the next Follow builds every row again.
    void Clear();

    const DeviceRows& Rows() const { return rows; }
    // Counts the changes of the rows and records: equal counts mean that
    // nothing listed has moved or been replaced in between.
    uint64_t Generation() const { return generation; }
    // Writes an action's edited copy of a listed record back in place of
    // `original`, while the list has not changed since `generation` and
    // `ref` still names that record; false otherwise. The edit lasts until
    // the next Follow, which copies the records again from the tables.
    bool WriteBack(uint64_t generation, const protocol::ListRowRef& ref,
                   const protocol::DeviceRecord& original, const protocol::DeviceRecord& edited);

private:
    void Rebuild(Tables tables, const std::optional<protocol::MacAddress>& pendingMac);
    // One change after the last one seen; false when the rows did not come
    // out as the tables are (then they are rebuilt).
    bool Apply(Tables tables, const protocol::TableChange& change,
               const std::optional<protocol::MacAddress>& pendingMac);
    void RemoveEntry(uint32_t recordKind, size_t index);
    void AppendEntry(uint32_t recordKind, protocol::DeviceRecord& entry,
                     const std::optional<protocol::MacAddress>& pendingMac);
    void ScanPending(const std::optional<protocol::MacAddress>& pendingMac);
    int BlockStart(uint32_t recordKind) const;

    platform::ListControl& list;
    DeviceRows rows;
    bool shown = false;
    bool recordsEdited = false;
    uint64_t seenSerial = 0;
    uint64_t generation = 0;
    // The awaited address the pending row was found for.
    std::optional<protocol::MacAddress> pendingFor;
};

}  // namespace norvane::app
