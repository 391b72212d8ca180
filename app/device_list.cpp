#include "app/device_list.h"

#include <algorithm>

namespace norvane::app {

using protocol::DeviceRecord;
using protocol::MacAddress;

DeviceList::DeviceList(platform::ListControl& list) : list(list) {}

void DeviceList::Follow(Tables tables, const protocol::TableChange& change,
                        const std::optional<MacAddress>& pendingMac) {
    bool inStep = shown && !recordsEdited;
    if (inStep && change.serial != seenSerial) {
        inStep = change.serial == seenSerial + 1 && Apply(tables, change, pendingMac);
    }
    if (!inStep) {
        Rebuild(tables, pendingMac);
    }
    seenSerial = change.serial;
    ++generation;
    if (pendingMac != pendingFor) {
        ScanPending(pendingMac);
    }
}

void DeviceList::Clear() {
    list.DeleteAllRows();
    shown = false;
    ++generation;
}

bool DeviceList::WriteBack(uint64_t lookedUp, const protocol::ListRowRef& ref,
                           const DeviceRecord& original, const DeviceRecord& edited) {
    if (lookedUp != generation || !protocol::IsRecordKind(ref.recordKind)) {
        return false;
    }
    auto& listed = rows.listedRecords[ref.recordKind - 1];
    if (ref.index >= listed.size() || !(listed[ref.index] == original)) {
        return false;
    }
    if (!(edited == original)) {
        listed[ref.index] = edited;
        recordsEdited = true;
    }
    return true;
}

void DeviceList::Rebuild(Tables tables, const std::optional<MacAddress>& pendingMac) {
    rows = BuildRows(tables, pendingMac);
    RowCells cells;
    list.ReplaceRows(static_cast<int>(rows.rowRefs.size()), [this, &cells](int row) {
        const protocol::ListRowRef& ref = rows.rowRefs[static_cast<size_t>(row)];
        cells = CellsOf(rows.RecordAt(ref), ref.recordKind);
        return platform::ListControl::Cells(cells);
    });
    shown = true;
    recordsEdited = false;
    pendingFor = pendingMac;
}

bool DeviceList::Apply(Tables tables, const protocol::TableChange& change,
                       const std::optional<MacAddress>& pendingMac) {
    if (!protocol::IsRecordKind(change.recordKind)) {
        return false;
    }
    const uint32_t kind = change.recordKind;
    std::vector<DeviceRecord>& table = *tables[kind - 1];
    const std::vector<DeviceRecord>& listed = rows.listedRecords[kind - 1];
    if (change.replacedIndex >= 0) {
        const auto index = static_cast<size_t>(change.replacedIndex);
        if (index >= listed.size()) {
            return false;
        }
        RemoveEntry(kind, index);
    }
    if (table.empty()) {
        return false;
    }
    AppendEntry(kind, table.back(), pendingMac);
    return listed.size() == table.size();
}

void DeviceList::RemoveEntry(uint32_t kind, size_t index) {
    const int row = BlockStart(kind) + static_cast<int>(index);
    auto& listed = rows.listedRecords[kind - 1];
    listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(index));
    // References go by position in their block: the block's last one goes.
    rows.rowRefs.erase(rows.rowRefs.begin() + BlockStart(kind) +
                       static_cast<std::ptrdiff_t>(listed.size()));
    list.RemoveRow(row);
    if (rows.pendingRow == row) {
        // Found again below, if another row matches.
        pendingFor.reset();
        rows.pendingRow = -1;
    } else if (rows.pendingRow > row) {
        --rows.pendingRow;
    }
}

void DeviceList::AppendEntry(uint32_t kind, DeviceRecord& entry,
                             const std::optional<MacAddress>& pendingMac) {
    entry.MutableImage()[15] = 0;
    auto& listed = rows.listedRecords[kind - 1];
    const int row = BlockStart(kind) + static_cast<int>(listed.size());
    rows.rowRefs.insert(rows.rowRefs.begin() + row,
                        RowRefOf(kind, static_cast<uint32_t>(listed.size())));
    listed.push_back(entry);
    const RowCells cells = CellsOf(entry, kind);
    list.InsertRow(row, cells);
    if (rows.pendingRow >= row) {
        ++rows.pendingRow;
    }
    if (pendingMac && IsAwaited(entry, *pendingMac)) {
        rows.pendingRow = std::max(rows.pendingRow, row);
    }
}

void DeviceList::ScanPending(const std::optional<MacAddress>& pendingMac) {
    rows.pendingRow = -1;
    if (pendingMac) {
        for (size_t row = 0; row < rows.rowRefs.size(); ++row) {
            if (IsAwaited(rows.RecordOfRow(row), *pendingMac)) {
                rows.pendingRow = static_cast<int>(row);
            }
        }
    }
    pendingFor = pendingMac;
}

int DeviceList::BlockStart(uint32_t kind) const {
    int start = 0;
    for (uint32_t before = 1; before < kind; ++before) {
        start += static_cast<int>(rows.listedRecords[before - 1].size());
    }
    return start;
}

}  // namespace norvane::app
