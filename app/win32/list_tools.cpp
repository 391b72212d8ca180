/*
 * Turns the device list's rows into text for the clipboard or a CSV file, and offers both from a
 * context menu. The text is built from cells that DeviceReportList hands over, so a saved list
 * follows the displayed sorting. ShowContextMenu only picks the action; CopySelectedRow and
 * SaveListAsCsv do the work and can also be called directly.
 */
#include "app/win32/list_tools.h"

#include <commdlg.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/csv_writer.h"
#include "platform/win32/wide_text.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::app {

namespace {

enum MenuCommand : int { kCopy = 1, kCopyWithTitles, kSaveCsv };

std::string MenuText(const char* source) {
    return std::string(res::Translate("Menu", source));
}

std::string TabLine(const RowCells& cells) {
    std::string line;
    for (size_t column = 0; column < cells.size(); ++column) {
        if (column > 0) {
            line += '\t';
        }
        // A tab or line break left in a cell would split it into further columns or rows when
        // pasted.
        for (const char c : cells[column]) {
            line += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
        }
    }
    return line + "\r\n";
}

}  // namespace

std::string ListTools::SelectedRowText(bool titles) const {
    const std::optional<RowCells> cells = list.SelectedCells();
    if (!cells) {
        return {};
    }
    return titles ? TabLine(ColumnTitles()) + TabLine(*cells) : TabLine(*cells);
}

bool ListTools::CopySelectedRow(bool titles) const {
    const std::wstring text = platform::win32::Widen(SelectedRowText(titles));
    // A selected row yields at least its CR LF, so empty text means no selection, and the
    // clipboard is then left untouched.
    if (text.empty() || !OpenClipboard(owner)) {
        return false;
    }
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    bool copied = false;
    // SetClipboardData requires movable memory. Once it succeeds the system owns the block, so it
    // is freed here only on failure.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!copied) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return copied;
}

void ListTools::SaveListAsCsv() {
    // Goes in as the suggested name and comes back as the chosen path.
    wchar_t path[MAX_PATH] = L"norvane.csv";
    const std::wstring title = platform::win32::Widen(MenuText("一覧を CSV で保存…"));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The name and pattern pairs must end with an empty string; the literal's own terminator after
    // the last \0 supplies it.
    dialog.lpstrFilter = L"CSV (*.csv)\0*.csv\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        return;
    }
    const std::string document = CellsAsCsv(list.ShownCells(), true);
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    file.write(document.data(), static_cast<std::streamsize>(document.size()));
    // Closing flushes, so the one test below catches a failed open, write or flush.
    file.close();
    if (!file) {
        boxes.ShowMessage(platform::win32::Narrow(path), res::LoadString(res::kProductNameText),
                          platform::kMbOk | platform::kMbIconExclamation);
    }
}

void ListTools::ShowContextMenu(int x, int y) {
    std::vector<platform::MenuItem> items;
    if (list.SelectedCells()) {
        items.push_back({kCopy, MenuText("コピー")});
        items.push_back({kCopyWithTitles, MenuText("列名を付けてコピー")});
    }
    if (list.RowCount() > 0) {
        if (!items.empty()) {
            items.push_back({0, {}, true});
        }
        items.push_back({kSaveCsv, MenuText("一覧を CSV で保存…")});
    }
    if (items.empty()) {
        return;
    }
    switch (menu.ShowPopupMenu(x, y, items)) {
        case kCopy:
            CopySelectedRow(false);
            break;
        case kCopyWithTitles:
            CopySelectedRow(true);
            break;
        case kSaveCsv:
            SaveListAsCsv();
            break;
        default:
            break;
    }
}

}  // namespace norvane::app
