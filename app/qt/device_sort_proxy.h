#pragma once

#include <QAbstractProxyModel>
#include <vector>

namespace norvane::app {

// The device list as a header click sorts it: addresses and free space by
// value, other columns by their text without regard to case, ties in the
// appliances' own order. Unsorted (column -1) it is the appliances' own
// order, and a row added or removed costs the same however many are listed.
// Rows of the source model are the rows of the window's references; view
// rows map to them.
class DeviceSortProxy : public QAbstractProxyModel {
public:
    explicit DeviceSortProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // The source row shown at `viewRow`, and the view row of `sourceRow`;
    // -1 when there is none.
    int SourceRow(int viewRow) const;
    int ViewRow(int sourceRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool Sorted() const { return sortColumn >= 0; }
    // Whether source row a is shown before source row b.
    bool Before(int a, int b) const;
    void SortRows();
    void MapBack();
    // Sorted only: one new source row into its place.
    void InsertSorted(int sourceRow);

    void RowsAboutToBeInserted(int first, int last);
    void RowsInserted(int first, int last);
    void RowsAboutToBeRemoved(int first, int last);
    void RowsRemoved(int first, int last);
    void Reset();
    void Resort();

    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Unsorted: the rows shown, one per source row.
    int shownRows = 0;
    // Sorted: source row by view row, and back.
    std::vector<int> sourceOf;
    std::vector<int> viewOf;
};

}  // namespace norvane::app
