#include "app/device_sort_proxy.h"

#include "app/list_sort.h"

namespace norvane::app {

DeviceSortProxy::DeviceSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

int DeviceSortProxy::SourceRow(int viewRow) const {
    const QModelIndex source = mapToSource(index(viewRow, 0));
    return source.isValid() ? source.row() : -1;
}

int DeviceSortProxy::ViewRow(int sourceRow) const {
    if (sourceModel() == nullptr) {
        return -1;
    }
    const QModelIndex shown = mapFromSource(sourceModel()->index(sourceRow, 0));
    return shown.isValid() ? shown.row() : -1;
}

bool DeviceSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const SortKind kind = SortKindOf(left.column());
    if (kind == SortKind::Text) {
        return QSortFilterProxyModel::lessThan(left, right);
    }
    const QByteArray a = left.data(Qt::DisplayRole).toString().toUtf8();
    const QByteArray b = right.data(Qt::DisplayRole).toString().toUtf8();
    return CompareCellValues(kind, {a.constData(), static_cast<size_t>(a.size())},
                             {b.constData(), static_cast<size_t>(b.size())}) < 0;
}

}  // namespace norvane::app
