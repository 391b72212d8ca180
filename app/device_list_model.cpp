/*
 * Holds the listed appliances in three consecutive blocks of rows, for kinds 1, 2 and 3, and
 * updates them from the discovery tables. Follow is the way in: it applies a single change when
 * that directly follows the last one seen, and otherwise rebuilds everything. Records, cell texts
 * and row references are parallel stores that must change together between the begin and end calls
 * of the Qt model. The pending row is shifted along with each change and searched for again when
 * the awaited address differs.
 */
#include "app/device_list_model.h"

#include <algorithm>

#include "platform/qt/qt_text.h"
#include "res/string_table.h"

namespace norvane::app {

using platform::FromUtf8;
using protocol::DeviceRecord;
using protocol::MacAddress;

namespace {

bool IsRecordKind(uint32_t kind) {
    return kind >= 1 && kind <= 3;
}

}  // namespace

DeviceListModel::DeviceListModel(QObject* parent) : QAbstractTableModel(parent) {}

void DeviceListModel::Follow(Tables tables, const protocol::TableChange& change,
                             const std::optional<MacAddress>& pendingMac) {
    // Rows that were cleared, or whose record copies were handed out for editing, can't be carried
    // forward and are built anew.
    bool inStep = shown && !recordsEdited;
    if (inStep && change.serial != seenSerial) {
        // Only the last change is known, so a gap in the serials means a rebuild: after 7, change
        // 8 can be applied, but 9 can't. An unchanged serial leaves the rows alone.
        inStep = change.serial == seenSerial + 1 && Apply(tables, change, pendingMac);
    }
    if (!inStep) {
        Rebuild(tables, pendingMac);
    }
    seenSerial = change.serial;
    // Also true after the pending row itself was removed, since RemoveEntry then forgets the
    // address it was found for.
    if (pendingMac != pendingFor) {
        ScanPending(pendingMac);
    }
}

void DeviceListModel::Clear() {
    beginResetModel();
    // rowCount reports zero from here on, though the stored rows remain.
    shown = false;
    endResetModel();
}

std::array<std::vector<DeviceRecord>, 3>& DeviceListModel::MutableListedRecords() {
    // Set as soon as the reference is handed out, whether or not an edit follows.
    recordsEdited = true;
    return rows.listedRecords;
}

void DeviceListModel::Rebuild(Tables tables, const std::optional<MacAddress>& pendingMac) {
    beginResetModel();
    rows = BuildRows(tables, pendingMac);
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        std::vector<Cells>& kindCells = cells[kind - 1];
        kindCells.clear();
        for (const DeviceRecord& record : rows.listedRecords[kind - 1]) {
            kindCells.push_back(CellsFor(record, kind));
        }
    }
    shown = true;
    recordsEdited = false;
    // BuildRows was given this address, so Follow needn't scan for it again.
    pendingFor = pendingMac;
    endResetModel();
}

bool DeviceListModel::Apply(Tables tables, const protocol::TableChange& change,
                            const std::optional<MacAddress>& pendingMac) {
    if (!IsRecordKind(change.recordKind)) {
        return false;
    }
    const uint32_t kind = change.recordKind;
    std::vector<DeviceRecord>& table = *tables[kind - 1];
    // A reference to the member, so the size compared at the end already counts the removal and
    // the append.
    const std::vector<DeviceRecord>& listed = rows.listedRecords[kind - 1];
    if (change.replacedIndex >= 0) {
        const auto index = static_cast<size_t>(change.replacedIndex);
        if (index >= listed.size()) {
            return false;
        }
        // A replaced entry leaves its old position and its successor comes last in the block: A,
        // B, C with index 0 replaced becomes B, C and the new entry.
        RemoveEntry(kind, index);
    }
    if (table.empty()) {
        return false;
    }
    AppendEntry(kind, table.back(), pendingMac);
    // A differing size shows that the rows and the table have drifted apart; false makes Follow
    // rebuild, which also covers the steps already taken here.
    return listed.size() == table.size();
}

void DeviceListModel::RemoveEntry(uint32_t kind, size_t index) {
    // BlockStart counts the earlier kinds only, so it gives the same value before and after the
    // erase below.
    const int row = BlockStart(kind) + static_cast<int>(index);
    auto& listed = rows.listedRecords[kind - 1];
    beginRemoveRows({}, row, row);
    listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(index));
    auto& kindCells = cells[kind - 1];
    // The record is already gone, so the block's size is now the index of its last reference. In a
    // block of three that starts at row 2, that is row 2 + 2 = 4.
    kindCells.erase(kindCells.begin() + static_cast<std::ptrdiff_t>(index));
    // References go by position in their block: the block's last one goes.
    rows.rowRefs.erase(rows.rowRefs.begin() + BlockStart(kind) +
                       static_cast<std::ptrdiff_t>(listed.size()));
    endRemoveRows();
    if (rows.pendingRow == row) {
        // Found again below, if another row matches.
        pendingFor.reset();
        rows.pendingRow = -1;
    } else if (rows.pendingRow > row) {
        // A pending row further down moves up with the rows below the removed one.
        --rows.pendingRow;
    }
}

void DeviceListModel::AppendEntry(uint32_t kind, DeviceRecord& entry,
                                  const std::optional<MacAddress>& pendingMac) {
    // Done in the table entry before it is copied, so the table, the listed copy and the cell
    // texts agree.
    entry.MutableImage()[15] = 0;
    auto& listed = rows.listedRecords[kind - 1];
    // Just past the block's last entry, where the next kind's block begins. With two entries of
    // kind 1, a third goes to row 2 and later kinds move down by one.
    const int row = BlockStart(kind) + static_cast<int>(listed.size());
    beginInsertRows({}, row, row);
    rows.rowRefs.insert(rows.rowRefs.begin() + row,
                        RowRefOf(kind, static_cast<uint32_t>(listed.size())));
    listed.push_back(entry);
    cells[kind - 1].push_back(CellsFor(entry, kind));
    endInsertRows();
    if (rows.pendingRow >= row) {
        ++rows.pendingRow;
    }
    if (pendingMac && IsAwaited(entry, *pendingMac)) {
        // The lowest matching row wins, as in ScanPending, so a match in a later block keeps its
        // place.
        rows.pendingRow = std::max(rows.pendingRow, row);
    }
}

void DeviceListModel::ScanPending(const std::optional<MacAddress>& pendingMac) {
    rows.pendingRow = -1;
    if (pendingMac) {
        // Runs on after a match on purpose: the last matching row is the one kept.
        for (size_t row = 0; row < rows.rowRefs.size(); ++row) {
            if (IsAwaited(rows.RecordOfRow(row), *pendingMac)) {
                rows.pendingRow = static_cast<int>(row);
            }
        }
    }
    pendingFor = pendingMac;
}

int DeviceListModel::BlockStart(uint32_t kind) const {
    int start = 0;
    for (uint32_t before = 1; before < kind; ++before) {
        start += static_cast<int>(rows.listedRecords[before - 1].size());
    }
    return start;
}

DeviceListModel::Cells DeviceListModel::CellsFor(const DeviceRecord& record, uint32_t kind) {
    const RowCells texts = CellsOf(record, kind);
    Cells row;
    for (size_t column = 0; column < texts.size(); ++column) {
        // Converted once here, so that drawing a cell is a mere lookup.
        row[column] = FromUtf8(texts[column]);
    }
    return row;
}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    if (parent.isValid() || !shown) {
        return 0;
    }
    return static_cast<int>(rows.rowRefs.size());
}

int DeviceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole: {
            // The reference turns a row of the whole list into a kind and a position within that
            // kind's block.
            const protocol::ListRowRef& ref = rows.rowRefs[static_cast<size_t>(index.row())];
            return cells[ref.recordKind - 1][ref.index][static_cast<size_t>(index.column())];
        }
        case Qt::TextAlignmentRole:
            // Cells take their column's alignment from the header, so both stay in line.
            return headerData(index.column(), Qt::Horizontal, role);
        default:
            return {};
    }
}

QVariant DeviceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        return {};
    }
    const ColumnSpec& spec = kColumns[static_cast<size_t>(section)];
    switch (role) {
        case Qt::DisplayRole:
            return FromUtf8(res::LoadString(spec.titleId));
        case Qt::TextAlignmentRole: {
            const Qt::Alignment horizontal =
                spec.alignment == ColumnAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            return static_cast<int>(horizontal | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

}  // namespace norvane::app
