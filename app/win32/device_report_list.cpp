/*
 * Keeps two numberings of the same rows: `rows` holds the cells in the caller's order, and while a
 * column is sorted `order` gives the caller's row at each displayed position. The public methods
 * take and return the caller's numbers and translate them before calling ReportList, which knows
 * only displayed positions. With sortColumn at -1 the two numberings coincide and `order` is not
 * consulted.
 */
#include "app/win32/device_report_list.h"

#include <algorithm>

#include "app/list_sort.h"

namespace norvane::app {

namespace {

RowCells ToRowCells(platform::ListControl::Cells cells) {
    // Surplus cells are dropped, and missing ones keep their default value.
    RowCells row;
    std::copy_n(cells.begin(), std::min(cells.size(), row.size()), row.begin());
    return row;
}

}  // namespace

// While sorted, a row is put at its place and removed from it: a burst of
// replies must not show the whole list again for each.
void DeviceReportList::InsertRow(int row, Cells cells) {
    if (row < 0 || static_cast<size_t>(row) > rows.size()) {
        return;
    }
    rows.insert(rows.begin() + row, ToRowCells(cells));
    if (sortColumn < 0) {
        ReportList::InsertRow(row, cells);
        return;
    }
    // Rows from the insertion point on have moved up by one. With order {2, 0, 1}, inserting row 1
    // first gives {3, 0, 2}; the new 1 is then placed by comparing its cells, which is why `rows`
    // was updated before this.
    for (int& shown : order) {
        shown += shown >= row ? 1 : 0;
    }
    const auto at =
        std::ranges::lower_bound(order, row, [this](int a, int b) { return ShownBefore(a, b); });
    const int view = static_cast<int>(at - order.begin());
    order.insert(at, row);
    ReportList::InsertRow(view, cells);
}

void DeviceReportList::RemoveRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) {
        return;
    }
    rows.erase(rows.begin() + row);
    if (sortColumn < 0) {
        ReportList::RemoveRow(row);
        return;
    }
    const auto at = std::ranges::find(order, row);
    if (at == order.end()) {
        ShowSorted(-1);
        return;
    }
    // The position is noted before the erase, then higher row numbers drop by one: removing row 0
    // from {2, 0, 1} clears displayed position 1 and leaves {1, 0}.
    const int view = static_cast<int>(at - order.begin());
    order.erase(at);
    for (int& shown : order) {
        shown -= shown > row ? 1 : 0;
    }
    ReportList::RemoveRow(view);
}

void DeviceReportList::ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) {
    rows.clear();
    for (int row = 0; row < count; ++row) {
        rows.push_back(ToRowCells(cellsOf(row)));
    }
    if (sortColumn < 0) {
        ReportList::ReplaceRows(count, [&](int row) { return Cells(rows[row]); });
        return;
    }
    ShowSorted(-1);
}

// The sort column stays set, so rows added later still go in sorted.
void DeviceReportList::DeleteAllRows() {
    rows.clear();
    order.clear();
    ReportList::DeleteAllRows();
}

int DeviceReportList::ViewRow(int row) const {
    if (sortColumn < 0) {
        return row;
    }
    const auto at = std::ranges::find(order, row);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

void DeviceReportList::SelectRow(int row) {
    ReportList::SelectRow(ViewRow(row));
}

int DeviceReportList::SelectedRow() const {
    const int view = ReportList::SelectedRow();
    if (sortColumn < 0 || view < 0 || static_cast<size_t>(view) >= order.size()) {
        return view;
    }
    return order[static_cast<size_t>(view)];
}

void DeviceReportList::SortBy(int column) {
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    // Compares with the old column, so it must come before the assignment below: clicks on columns
    // 2, 2, 2, 3 sort ascending, descending, ascending, ascending.
    descending = column == sortColumn && !descending;
    // Read while `order` still describes what is displayed; ShowSorted rebuilds it.
    const int selected = SelectedRow();
    sortColumn = column;
    ShowSorted(selected);
}

void DeviceReportList::ShowSorted(int selected) {
    order.resize(rows.size());
    for (size_t row = 0; row < order.size(); ++row) {
        order[row] = static_cast<int>(row);
    }
    std::ranges::sort(order, [this](int a, int b) { return ShownBefore(a, b); });
    ReportList::ReplaceRows(static_cast<int>(order.size()), [&](int view) {
        return Cells(rows[static_cast<size_t>(order[static_cast<size_t>(view)])]);
    });
    if (const int view = ViewRow(selected); view >= 0) {
        ReportList::SelectRow(view);
    }
}

// Row numbers differ, so two rows never tie: the sort needs no stability, and lower_bound finds
// exactly one place for a new row.
bool DeviceReportList::ShownBefore(int a, int b) const {
    const auto column = static_cast<size_t>(sortColumn);
    const int compared = CompareCells(sortColumn, rows[static_cast<size_t>(a)][column],
                                      rows[static_cast<size_t>(b)][column]);
    // Equal cells keep the logic's order, either way.
    return compared != 0 ? (descending ? compared > 0 : compared < 0) : a < b;
}

std::optional<RowCells> DeviceReportList::SelectedCells() const {
    const int row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) {
        return std::nullopt;
    }
    return rows[static_cast<size_t>(row)];
}

std::vector<RowCells> DeviceReportList::ShownCells() const {
    if (sortColumn < 0) {
        return rows;
    }
    std::vector<RowCells> shown;
    for (const int row : order) {
        shown.push_back(rows[static_cast<size_t>(row)]);
    }
    return shown;
}

}  // namespace norvane::app
