#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::platform {

// A report-view list control (one row per item, columns of texts), as the
// window logic drives it. Rows are numbered as the logic inserted them; a
// toolkit that lets the user sort its view maps between the rows it shows
// and these numbers itself, so that every row number below, given or
// answered, is the logic's. Called on the window's thread only.
class ListControl {
public:
    // The cell texts of one row, column 0 first, UTF-8; fewer than the
    // list's columns leave the others empty. The list copies them: they are
    // valid during the call (for ReplaceRows, until `cellsOf` is called again).
    using Cells = std::span<const std::string>;

    virtual ~ListControl() = default;

    // Rows. InsertRow shifts the rows at and after `row` down; RemoveRow
    // shifts those after it up; ReplaceRows empties the list and fills it
    // with `count` rows whose texts `cellsOf` gives, shown once at the end.
    // None of them changes the selection of another row, except that a
    // removed or replaced row is no longer selected.
    virtual void InsertRow(int row, Cells cells) = 0;
    virtual void RemoveRow(int row) = 0;
    virtual void ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) = 0;
    // LVM_DELETEALLITEMS.
    virtual void DeleteAllRows() = 0;
    virtual int RowCount() const = 0;

    // Selection (single). SelectRow gives the list the keyboard focus and
    // makes `row` the selected and focused row without scrolling to it;
    // SelectedRow answers the selected row, or -1.
    virtual void SelectRow(int row) = 0;
    virtual int SelectedRow() const = 0;

    // Columns, numbered as inserted. `alignment`: 0 left, 2 centred (the
    // list control's numbers). Widths in pixels; ClientWidth is the width
    // of the list's client area.
    virtual void InsertColumn(int column, std::string_view title, int alignment, int width) = 0;
    virtual int ClientWidth() const = 0;
    virtual int ColumnWidth(int column) const = 0;
    // The column shown at each position, position 0 first
    // (LVM_GETCOLUMNORDERARRAY); SetColumnOrder takes the same form and is
    // ignored unless it names every column once.
    virtual std::vector<int> ColumnOrder() const = 0;
    virtual void SetColumnOrder(const std::vector<int>& order) = 0;
};

}  // namespace norvane::platform
