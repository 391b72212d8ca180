#pragma once

#include "platform/win32/windows_api.h"

#include <string>

#include "app/win32/device_report_list.h"
#include "platform/message_box.h"
#include "platform/popup_menu.h"

namespace norvane::app {

// The device list's everyday tools beside the window's own behaviour, as on
// Linux: copying the selected row (Ctrl+C and the list's context menu, with
// the column titles on request) and saving the list as CSV. Rows are taken
// in the order shown.
class ListTools {
public:
    ListTools(HWND owner, DeviceReportList& list, platform::MessageBoxes& boxes,
              platform::PopupMenu& menu)
        : owner(owner), list(list), boxes(boxes), menu(menu) {}

    // The selected row's cells as tab-separated text (tabs and line breaks
    // in a cell become spaces), the titles line first when asked, lines
    // ended by CR LF. Empty without a selected row.
    std::string SelectedRowText(bool titles) const;
    // Puts that text on the clipboard; false when no row is selected.
    bool CopySelectedRow(bool titles) const;
    // Asks for the file with the standard save dialog and writes every row,
    // all sixteen columns, as UTF-8 CSV; a failure is shown.
    void SaveListAsCsv();
    // The list's context menu at (x, y), screen coordinates.
    void ShowContextMenu(int x, int y);

private:
    HWND owner;
    DeviceReportList& list;
    platform::MessageBoxes& boxes;
    platform::PopupMenu& menu;
};

}  // namespace norvane::app
