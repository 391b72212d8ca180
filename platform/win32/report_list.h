#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <string_view>
#include <vector>

#include "platform/list_control.h"

namespace norvane::platform::win32 {

// A SysListView32 control in report view as the window logic's list: rows
// by LVM_INSERTITEM and LVM_SETITEMTEXT, full-row selection and columns
// that the user reorders by dragging their headers.
class ReportList : public ListControl {
public:
    // `list`: a list view control of the dialog, in report view.
    explicit ReportList(HWND list);

    HWND Handle() const { return list; }

    void InsertRow(int row, Cells cells) override;
    void RemoveRow(int row) override;
    void ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) override;
    void DeleteAllRows() override;
    int RowCount() const override;

    void SelectRow(int row) override;
    int SelectedRow() const override;

    void InsertColumn(int column, std::string_view title, int alignment, int width) override;
    int ClientWidth() const override;
    int ColumnWidth(int column) const override;
    std::vector<int> ColumnOrder() const override;
    void SetColumnOrder(const std::vector<int>& order) override;

    // Whether a notification the list sent its dialog (WM_NOTIFY) says that
    // the user selected a row: a row newly selected while no operation of
    // this object was changing the list (SelectRow, rows put or removed).
    bool IsUserSelection(const NMHDR& notification) const;
    // Keeps track of the focus from the list's notifications to its dialog.
    void FollowFocus(const NMHDR& notification);
    // While deferring, the first change stops the list's repaints, and the
    // list is drawn once when deferring ends: a burst of rows costs one
    // repaint, not one a row.
    void DeferRedraw(bool defer);

    // The text of a cell, for tests and copying; empty outside the list.
    std::string CellText(int row, int column) const;
    int ColumnCount() const;

private:
    // Inserts the row and sets its cells; false when the list refused it.
    bool PutRow(int row, Cells cells);
    // Marks the list as being changed by the program while it lives, and
    // holds its repaints while deferring.
    class Changing;
    void HoldRedraw(bool hold);

    HWND list;
    // Above 0 while an operation of this object changes the list.
    int changing = 0;
    // Every reply selects a row: SetFocus is a round trip to the window
    // system even when the list has the focus already.
    bool focused = false;
    bool deferring = false;
    bool redrawHeld = false;
};

}  // namespace norvane::platform::win32
