#include "app/qt/device_list_model.h"

#include "platform/qt/qt_text.h"
#include "res/string_table.h"

namespace norvane::app {

using platform::FromUtf8;

DeviceListModel::DeviceListModel(QObject* parent) : QAbstractTableModel(parent) {}

std::unique_ptr<DeviceListModel::Cells> DeviceListModel::Converted(
    platform::ListControl::Cells cells) {
    auto row = std::make_unique<Cells>();
    for (size_t column = 0; column < cells.size() && column < row->size(); ++column) {
        (*row)[column] = FromUtf8(cells[column]);
    }
    return row;
}

void DeviceListModel::InsertRow(int row, platform::ListControl::Cells cells) {
    row = std::clamp(row, 0, static_cast<int>(rows.size()));
    beginInsertRows({}, row, row);
    rows.insert(rows.begin() + row, Converted(cells));
    endInsertRows();
}

void DeviceListModel::RemoveRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    beginRemoveRows({}, row, row);
    rows.erase(rows.begin() + row);
    endRemoveRows();
}

void DeviceListModel::ReplaceRows(
    int count, const std::function<platform::ListControl::Cells(int row)>& cellsOf) {
    beginResetModel();
    rows.clear();
    rows.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        rows.push_back(Converted(cellsOf(row)));
    }
    endResetModel();
}

void DeviceListModel::Clear() {
    beginResetModel();
    rows.clear();
    endResetModel();
}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int DeviceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return (*rows[static_cast<size_t>(index.row())])[static_cast<size_t>(index.column())];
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
            const Qt::Alignment horizontal =
                spec.alignment == ColumnAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            return static_cast<int>(horizontal | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

}  // namespace norvane::app
