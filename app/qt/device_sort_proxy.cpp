/*
 * Reorders the rows of a flat source model for the view without touching the source. Unsorted,
 * view and source rows are the same numbers and only a count is kept; sorted, two vectors map one
 * to the other and back. The source's signals drive all updates: inserted and removed rows are
 * patched into the mapping, while resets and, when sorted, data changes rebuild it. Each change of
 * the mapping is bracketed by the matching begin and end or layout signals, because views read row
 * counts and indexes in between.
 */
#include "app/qt/device_sort_proxy.h"

#include <algorithm>

#include "app/list_sort.h"

namespace norvane::app {

DeviceSortProxy::DeviceSortProxy(QObject* parent) : QAbstractProxyModel(parent) {}

void DeviceSortProxy::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    if (sourceModel() != nullptr) {
        // Drops every connection from the old source to this proxy, the lambdas below included,
        // since `this` is their context object. Otherwise the old source would go on changing the
        // mapping of the new one.
        disconnect(sourceModel(), nullptr, this, nullptr);
    }
    QAbstractProxyModel::setSourceModel(source);
    if (source != nullptr) {
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    RowsAboutToBeInserted(first, last);
                });
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
        connect(
            source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsAboutToBeRemoved(first, last); });
        connect(source, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
        connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    beginInsertColumns({}, first, last);
                });
        connect(source, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
        connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    beginRemoveColumns({}, first, last);
                });
        connect(source, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            // The mapping is rebuilt before endResetModel, as views read the rows again on that
            // signal.
            Reset();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] { Resort(); });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QList<int>& roles) {
                    // A changed cell may belong elsewhere in the sorted order, so the whole list
                    // is sorted again. Unsorted, the rows match one to one and the changed range
                    // passes through as it is.
                    if (Sorted()) {
                        Resort();
                    } else {
                        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                    }
                });
        connect(source, &QAbstractItemModel::headerDataChanged, this,
                &QAbstractItemModel::headerDataChanged);
    }
    // Keeps the sort column and order, so a new source appears sorted as the old one was.
    Reset();
    endResetModel();
}

// With source texts C, A, B sorted ascending, sourceOf is {1, 2, 0} and viewOf is {2, 0, 1}: view
// row 0 shows source row 1, and source row 0 is at view row 2.
int DeviceSortProxy::SourceRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= rowCount()) {
        return -1;
    }
    return Sorted() ? sourceOf[static_cast<size_t>(viewRow)] : viewRow;
}

int DeviceSortProxy::ViewRow(int sourceRow) const {
    if (!Sorted()) {
        return sourceRow >= 0 && sourceRow < shownRows ? sourceRow : -1;
    }
    return sourceRow >= 0 && static_cast<size_t>(sourceRow) < viewOf.size()
               ? viewOf[static_cast<size_t>(sourceRow)]
               : -1;
}

QModelIndex DeviceSortProxy::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    // The index holds nothing but the view row and column, so which source row it means depends on
    // the mapping at the time of use.
    return createIndex(row, column);
}

QModelIndex DeviceSortProxy::parent(const QModelIndex&) const {
    return {};
}

int DeviceSortProxy::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return Sorted() ? static_cast<int>(sourceOf.size()) : shownRows;
}

int DeviceSortProxy::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || sourceModel() == nullptr ? 0 : sourceModel()->columnCount();
}

QModelIndex DeviceSortProxy::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || sourceModel() == nullptr) {
        return {};
    }
    return sourceModel()->index(SourceRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex DeviceSortProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) {
        return {};
    }
    return index(ViewRow(sourceIndex.row()), sourceIndex.column());
}

QVariant DeviceSortProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (sourceModel() == nullptr) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Row headers follow their row to its sorted place; column sections are the same on both
        // sides.
        section = SourceRow(section);
    }
    return sourceModel()->headerData(section, orientation, role);
}

// Selection and current row live in persistent indexes, which must follow their source rows. Their
// source rows are read under the old mapping, before Reset, and turned into view rows under the
// new one. If sourceOf goes from {0, 1, 2} to {1, 2, 0}, an index at view row 0 moves to view row
// 2. Column -1 brings back the source order.
void DeviceSortProxy::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sourceRows;
    for (const QModelIndex& shown : before) {
        sourceRows.push_back(SourceRow(shown.row()));
    }
    sortColumn = column;
    sortOrder = order;
    Reset();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.push_back(index(ViewRow(sourceRows[static_cast<size_t>(i)]), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool DeviceSortProxy::Before(int a, int b) const {
    const QString left = sourceModel()->index(a, sortColumn).data().toString();
    const QString right = sourceModel()->index(b, sortColumn).data().toString();
    int order = 0;
    const SortKind kind = SortKindOf(sortColumn);
    if (kind == SortKind::Text) {
        order = QString::compare(left, right, Qt::CaseInsensitive);
    } else {
        const QByteArray l = left.toUtf8();
        const QByteArray r = right.toUtf8();
        order = CompareCellValues(kind, {l.constData(), static_cast<size_t>(l.size())},
                                  {r.constData(), static_cast<size_t>(r.size())});
    }
    // Ties go by source row in both directions, so equal rows 2 and 5 stay in that order when
    // descending too. No two rows ever compare equal, which lets std::sort, which is not stable,
    // give one definite result.
    if (order == 0) {
        return a < b;
    }
    return sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

void DeviceSortProxy::SortRows() {
    std::sort(sourceOf.begin(), sourceOf.end(), [this](int a, int b) { return Before(a, b); });
    MapBack();
}

// Sized by the source, which may hold rows not mapped yet or any more.
void DeviceSortProxy::MapBack() {
    // Source rows without a view row keep -1: with three source rows and sourceOf {2, 0}, viewOf
    // becomes {1, -1, 0}.
    viewOf.assign(static_cast<size_t>(sourceModel()->rowCount()), -1);
    for (size_t row = 0; row < sourceOf.size(); ++row) {
        viewOf[static_cast<size_t>(sourceOf[row])] = static_cast<int>(row);
    }
}

// Emits nothing itself; callers wrap it in a model reset or a layout change. Just one form is
// filled: the count when unsorted, the vectors when sorted.
void DeviceSortProxy::Reset() {
    const int rows = sourceModel() != nullptr ? sourceModel()->rowCount() : 0;
    sourceOf.clear();
    viewOf.clear();
    shownRows = 0;
    if (!Sorted()) {
        shownRows = rows;
        return;
    }
    for (int row = 0; row < rows; ++row) {
        sourceOf.push_back(row);
    }
    SortRows();
}

void DeviceSortProxy::Resort() {
    if (Sorted()) {
        sort(sortColumn, sortOrder);
    }
    if (rowCount() > 0 && columnCount() > 0) {
        // A layout change only tells views that rows moved, so this also has them read the texts
        // again. The check above keeps an empty list from sending invalid indexes.
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

// Needs sourceOf sorted and already renumbered, and the source already holding the new row,
// because Before reads its cells from there.
void DeviceSortProxy::InsertSorted(int sourceRow) {
    const auto at = std::lower_bound(sourceOf.begin(), sourceOf.end(), sourceRow,
                                     [this](int shown, int row) { return Before(shown, row); });
    const int row = static_cast<int>(at - sourceOf.begin());
    beginInsertRows({}, row, row);
    sourceOf.insert(at, sourceRow);
    MapBack();
    endInsertRows();
}

void DeviceSortProxy::RowsAboutToBeInserted(int first, int last) {
    // Only the unsorted place is known now. A sorted place depends on cell texts the source does
    // not have yet, so that case waits for RowsInserted.
    if (!Sorted()) {
        beginInsertRows({}, first, last);
    }
}

void DeviceSortProxy::RowsInserted(int first, int last) {
    if (!Sorted()) {
        shownRows += last - first + 1;
        endInsertRows();
        return;
    }
    // The rows after the new ones moved down in the source.
    for (int& row : sourceOf) {
        // Inserting source rows 1 to 2 turns sourceOf {2, 0, 1} into {4, 0, 3}; then rows 1 and 2
        // are placed one by one, each with its own insert signals.
        if (row >= first) {
            row += last - first + 1;
        }
    }
    for (int row = first; row <= last; ++row) {
        InsertSorted(row);
    }
}

void DeviceSortProxy::RowsAboutToBeRemoved(int first, int last) {
    if (!Sorted()) {
        beginRemoveRows({}, first, last);
        return;
    }
    // Neighbours in the source may be scattered in the view, so each row is removed separately,
    // and its view row is looked up anew after MapBack. Removing source rows 0 to 1 from {1, 2, 0}
    // takes view row 0, then view row 1 of the remaining {2, 0}.
    for (int row = last; row >= first; --row) {
        const int shown = viewOf[static_cast<size_t>(row)];
        beginRemoveRows({}, shown, shown);
        sourceOf.erase(sourceOf.begin() + shown);
        MapBack();
        endRemoveRows();
    }
}

void DeviceSortProxy::RowsRemoved(int first, int last) {
    if (!Sorted()) {
        shownRows -= last - first + 1;
        endRemoveRows();
        return;
    }
    // Closes the gap in the numbers once the source has dropped its rows: after removing rows 0 to
    // 1, the remaining {2} becomes {0}. MapBack then sizes viewOf by the smaller source.
    for (int& row : sourceOf) {
        if (row > last) {
            row -= last - first + 1;
        }
    }
    MapBack();
}

}  // namespace norvane::app
