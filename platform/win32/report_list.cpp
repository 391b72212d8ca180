#include "platform/win32/report_list.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"

namespace norvane::platform::win32 {

class ReportList::Changing {
public:
    explicit Changing(ReportList& owner) : owner(owner) {
        ++owner.changing;
        if (owner.deferring) {
            owner.HoldRedraw(true);
        }
    }
    ~Changing() { --owner.changing; }
    Changing(const Changing&) = delete;
    Changing& operator=(const Changing&) = delete;

private:
    ReportList& owner;
};

ReportList::ReportList(HWND list) : list(list) {
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
}

bool ReportList::PutRow(int row, Cells cells) {
    std::wstring text = cells.empty() ? std::wstring() : Widen(cells[0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.pszText = text.data();
    const int inserted =
        static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (inserted < 0) {
        return false;
    }
    for (size_t column = 1; column < cells.size(); ++column) {
        if (cells[column].empty()) {
            continue;
        }
        std::wstring cell = Widen(cells[column]);
        LVITEMW sub{};
        sub.iSubItem = static_cast<int>(column);
        sub.pszText = cell.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(inserted),
                     reinterpret_cast<LPARAM>(&sub));
    }
    return true;
}

void ReportList::InsertRow(int row, Cells cells) {
    const Changing changes(*this);
    PutRow(row, cells);
}

void ReportList::RemoveRow(int row) {
    const Changing changes(*this);
    SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

void ReportList::ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) {
    const Changing changes(*this);
    // Shown once at the end: no repaint per row.
    HoldRedraw(true);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
    int row = 0;
    for (int i = 0; i < count; ++i) {
        if (PutRow(row, cellsOf(i))) {
            ++row;
        }
    }
    HoldRedraw(deferring);
}

void ReportList::DeferRedraw(bool defer) {
    deferring = defer;
    if (!defer) {
        HoldRedraw(false);
    }
}

void ReportList::HoldRedraw(bool hold) {
    if (hold == redrawHeld) {
        return;
    }
    redrawHeld = hold;
    SendMessageW(list, WM_SETREDRAW, hold ? FALSE : TRUE, 0);
    if (!hold) {
        InvalidateRect(list, nullptr, TRUE);
    }
}

void ReportList::DeleteAllRows() {
    const Changing changes(*this);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
}

int ReportList::RowCount() const {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

void ReportList::SelectRow(int row) {
    const Changing changes(*this);
    if (!focused) {
        SetFocus(list);
    }
    LVITEMW item{};
    item.mask = LVIF_STATE;
    item.iItem = row;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int ReportList::SelectedRow() const {
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

void ReportList::InsertColumn(int column, std::string_view title, int alignment, int width) {
    std::wstring text = Widen(title);
    LVCOLUMNW spec{};
    spec.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    spec.fmt = alignment == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
    spec.cx = width;
    spec.pszText = text.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&spec));
}

int ReportList::ClientWidth() const {
    RECT client{};
    GetClientRect(list, &client);
    return client.right - client.left;
}

int ReportList::ColumnWidth(int column) const {
    if (column < 0 || column >= ColumnCount()) {
        return 0;
    }
    return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

int ReportList::ColumnCount() const {
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return header == nullptr ? 0 : static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

std::vector<int> ReportList::ColumnOrder() const {
    std::vector<int> order(static_cast<size_t>(ColumnCount()));
    if (order.empty() || !SendMessageW(list, LVM_GETCOLUMNORDERARRAY, order.size(),
                                       reinterpret_cast<LPARAM>(order.data()))) {
        return {};
    }
    return order;
}

void ReportList::SetColumnOrder(const std::vector<int>& order) {
    std::vector<int> sorted = order;
    std::ranges::sort(sorted);
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != static_cast<int>(i)) {
            return;
        }
    }
    if (sorted.size() != static_cast<size_t>(ColumnCount())) {
        return;
    }
    std::vector<int> copy = order;
    SendMessageW(list, LVM_SETCOLUMNORDERARRAY, copy.size(), reinterpret_cast<LPARAM>(copy.data()));
    InvalidateRect(list, nullptr, TRUE);
}

bool ReportList::IsUserSelection(const NMHDR& notification) const {
    if (notification.hwndFrom != list || notification.code != LVN_ITEMCHANGED || changing > 0) {
        return false;
    }
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(notification);
    return (change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_SELECTED) != 0 &&
           (change.uOldState & LVIS_SELECTED) == 0;
}

void ReportList::FollowFocus(const NMHDR& notification) {
    if (notification.hwndFrom == list && notification.code == NM_SETFOCUS) {
        focused = true;
    } else if (notification.hwndFrom == list && notification.code == NM_KILLFOCUS) {
        focused = false;
    }
}

std::string ReportList::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) {
        return {};
    }
    std::wstring text(1024, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length = static_cast<size_t>(SendMessageW(
        list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    text.resize(length);
    return Narrow(text);
}

}  // namespace norvane::platform::win32
