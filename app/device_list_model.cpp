#include "app/device_list_model.h"

#include <utility>

#include "platform/qt/qt_text.h"
#include "res/string_table.h"

namespace norvane::app {

using platform::FromUtf8;

DeviceListModel::DeviceListModel(QObject* parent) : QAbstractTableModel(parent) {}

void DeviceListModel::Replace(DeviceRows newRows) {
    beginResetModel();
    rows = std::move(newRows);
    reported.reset();
    shown = true;
    cachedRow = -1;
    endResetModel();
}

void DeviceListModel::Clear() {
    beginResetModel();
    shown = false;
    cachedRow = -1;
    endResetModel();
}

DeviceRows& DeviceListModel::MutableRows() {
    if (!reported) {
        reported = rows.listedRecords;
    }
    return rows;
}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !shown) {
        return 0;
    }
    return static_cast<int>(rows.rowRefs.size());
}

int DeviceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

const RowCells& DeviceListModel::CellsOfRow(int row) const {
    if (row != cachedRow) {
        const protocol::ListRowRef& ref = rows.rowRefs[static_cast<size_t>(row)];
        const auto& records = reported ? *reported : rows.listedRecords;
        cachedCells = CellsOf(records[ref.recordKind - 1][ref.index], ref.recordKind);
        cachedRow = row;
    }
    return cachedCells;
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return FromUtf8(CellsOfRow(index.row())[static_cast<size_t>(index.column())]);
        case Qt::TextAlignmentRole:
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
            const Qt::Alignment horizontal = spec.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
            return static_cast<int>(horizontal | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

}  // namespace norvane::app
