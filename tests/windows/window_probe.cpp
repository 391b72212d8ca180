// Reads and drives Norvane.exe's windows from outside, as the lab test's
// hands and eyes: the main dialog (the one with list view 1000) and the
// dialogs and message boxes over it.
//   window_probe show                 rows (JSON), selection, status, buttons,
//                                     columns and the window's rectangle
//   window_probe select ROW           selects a row as a click would
//   window_probe columns ORDER WIDTHS comma lists, e.g. 1,0,2,... 90,80,...
//   window_probe move LEFT TOP WIDTH HEIGHT
//   window_probe center ID            the screen point at the middle of a button
//   window_probe header COLUMN        the screen point at the middle of its header
//   window_probe clipboard            the clipboard's text
//   window_probe dialog               the title and texts of the dialog over
//                                     the main one, or nothing
//   window_probe press ID             clicks button ID of the dialog over the
//                                     main one (a message box's IDYES, IDOK)
//   window_probe menu                 "menu" while a popup menu is shown
//   window_probe address ID A.B.C.D   an address control of that dialog
//   window_probe field ID N           the caret into field N of that control
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kList = 1000;
constexpr int kStatus = 1002;
constexpr int kButtons[] = {1, 1001, 1011, 1012, 1023, 1024};

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::string Text(HWND window) {
    wchar_t text[1024] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
    return Utf8(text);
}

bool IsDialog(HWND window) {
    wchar_t name[16] = L"";
    return GetClassNameW(window, name, 16) > 0 && std::wstring(name) == L"#32770";
}

struct Found {
    HWND main = nullptr;
    HWND over = nullptr;
};

BOOL CALLBACK FindMain(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    if (IsWindowVisible(window) && IsDialog(window)) {
        wchar_t name[32] = L"";
        HWND list = GetDlgItem(window, kList);
        if (list != nullptr && GetClassNameW(list, name, 32) > 0 &&
            std::wstring(name) == WC_LISTVIEWW) {
            found->main = window;
        }
    }
    return TRUE;
}

BOOL CALLBACK FindOver(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    if (window != found->main && IsWindowVisible(window) && IsDialog(window) &&
        GetWindow(window, GW_OWNER) != nullptr) {
        // The topmost: EnumWindows goes down the Z order.
        found->over = window;
        return FALSE;
    }
    return TRUE;
}

Found Windows() {
    Found found;
    EnumWindows(&FindMain, reinterpret_cast<LPARAM>(&found));
    if (found.main != nullptr) {
        EnumWindows(&FindOver, reinterpret_cast<LPARAM>(&found));
    }
    return found;
}

// Memory in the window's process, for the list view messages that carry
// pointers.
class Remote {
public:
    Remote(HWND window, size_t size) : size(size) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process != nullptr) {
            memory = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~Remote() {
        if (memory != nullptr) {
            VirtualFreeEx(process, memory, 0, MEM_RELEASE);
        }
        if (process != nullptr) {
            CloseHandle(process);
        }
    }
    bool ok() const { return memory != nullptr; }
    char* at(size_t offset) const { return static_cast<char*>(memory) + offset; }
    void Write(size_t offset, const void* data, size_t length) {
        WriteProcessMemory(process, at(offset), data, length, nullptr);
    }
    void Read(size_t offset, void* data, size_t length) const {
        ReadProcessMemory(process, at(offset), data, length, nullptr);
    }

private:
    size_t size;
    HANDLE process = nullptr;
    void* memory = nullptr;
};

int ColumnCount(HWND list) {
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

std::string Cell(HWND list, Remote& remote, int row, int column) {
    constexpr size_t kChars = 1024;
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote.at(sizeof item));
    item.cchTextMax = kChars;
    remote.Write(0, &item, sizeof item);
    const auto length = static_cast<size_t>(SendMessageW(
        list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.at(0))));
    std::wstring text(length, L'\0');
    remote.Read(sizeof item, text.data(), length * sizeof(wchar_t));
    return Utf8(text);
}

// As a JSON string, escaped as norvane-find --json escapes it.
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::vector<int> Numbers(const char* list) {
    std::vector<int> numbers;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');) {
        numbers.push_back(std::atoi(part.c_str()));
    }
    return numbers;
}

int Show(HWND main) {
    HWND list = GetDlgItem(main, kList);
    Remote remote(list, 4096);
    if (!remote.ok()) {
        std::fprintf(stderr, "window_probe: no memory in the window's process\n");
        return 1;
    }
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int columns = ColumnCount(list);
    for (int row = 0; row < rows; ++row) {
        std::string line = "cells [";
        for (int column = 0; column < columns; ++column) {
            line += (column ? "," : "") + Json(Cell(list, remote, row, column));
        }
        std::printf("%s]\n", line.c_str());
    }
    std::printf("selected %d\n",
                static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                              MAKELPARAM(LVNI_SELECTED, 0))));
    std::printf("list %d\n", IsWindowEnabled(list) ? 1 : 0);
    std::printf("status %s\n", Text(GetDlgItem(main, kStatus)).c_str());
    for (const int id : kButtons) {
        HWND button = GetDlgItem(main, id);
        std::printf("button %d %d %s\n", id, IsWindowEnabled(button) ? 1 : 0, Text(button).c_str());
    }
    std::vector<int> order(static_cast<size_t>(columns));
    SendMessageW(list, LVM_GETCOLUMNORDERARRAY, order.size(),
                 reinterpret_cast<LPARAM>(remote.at(0)));
    remote.Read(0, order.data(), order.size() * sizeof(int));
    std::string orderText;
    std::string widths;
    for (int column = 0; column < columns; ++column) {
        orderText += (column ? "," : "") + std::to_string(order[static_cast<size_t>(column)]);
        widths +=
            (column ? "," : "") + std::to_string(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    }
    std::printf("order %s\nwidths %s\n", orderText.c_str(), widths.c_str());
    RECT rect{};
    GetWindowRect(main, &rect);
    std::printf("rect %ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}

BOOL CALLBACK PrintText(HWND child, LPARAM) {
    const std::string text = Text(child);
    if (!text.empty()) {
        std::printf("text %d %s\n", GetDlgCtrlID(child), text.c_str());
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const Found found = Windows();
    if (found.main == nullptr) {
        std::fprintf(stderr, "window_probe: no main window\n");
        return 1;
    }
    HWND list = GetDlgItem(found.main, kList);
    if (command == "show") {
        return Show(found.main);
    }
    if (command == "select" && argc == 3) {
        Remote remote(list, sizeof(LVITEMW));
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = item.stateMask;
        remote.Write(0, &item, sizeof item);
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(std::atoi(argv[2])),
                     reinterpret_cast<LPARAM>(remote.at(0)));
        return 0;
    }
    if (command == "columns" && argc == 4) {
        std::vector<int> order = Numbers(argv[2]);
        const std::vector<int> widths = Numbers(argv[3]);
        Remote remote(list, order.size() * sizeof(int));
        remote.Write(0, order.data(), order.size() * sizeof(int));
        SendMessageW(list, LVM_SETCOLUMNORDERARRAY, order.size(),
                     reinterpret_cast<LPARAM>(remote.at(0)));
        for (size_t column = 0; column < widths.size(); ++column) {
            SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(widths[column], 0));
        }
        return 0;
    }
    if (command == "move" && argc == 6) {
        SetWindowPos(found.main, nullptr, std::atoi(argv[2]), std::atoi(argv[3]),
                     std::atoi(argv[4]), std::atoi(argv[5]), SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (command == "center" && argc == 3) {
        RECT rect{};
        GetWindowRect(GetDlgItem(found.main, std::atoi(argv[2])), &rect);
        std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return 0;
    }
    if (command == "header" && argc == 3) {
        const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        Remote remote(header, sizeof(RECT));
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(std::atoi(argv[2])),
                     reinterpret_cast<LPARAM>(remote.at(0)));
        RECT rect{};
        remote.Read(0, &rect, sizeof rect);
        POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(header, &middle);
        std::printf("%ld %ld\n", middle.x, middle.y);
        return 0;
    }
    if (command == "clipboard") {
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                std::printf("%s", Utf8(static_cast<const wchar_t*>(GlobalLock(data))).c_str());
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return 0;
    }
    if (command == "dialog") {
        if (found.over != nullptr) {
            std::printf("dialog %s\n", Text(found.over).c_str());
            EnumChildWindows(found.over, &PrintText, 0);
        }
        return 0;
    }
    if (command == "press" && argc == 3 && found.over != nullptr) {
        PostMessageW(GetDlgItem(found.over, std::atoi(argv[2])), BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "menu") {
        if (FindWindowW(L"#32768", nullptr) != nullptr &&
            IsWindowVisible(FindWindowW(L"#32768", nullptr))) {
            std::printf("menu\n");
        }
        return 0;
    }
    if (command == "field" && argc == 4 && found.over != nullptr) {
        SendMessageW(GetDlgItem(found.over, std::atoi(argv[2])), IPM_SETFOCUS,
                     static_cast<WPARAM>(std::atoi(argv[3])), 0);
        return 0;
    }
    if (command == "address" && argc == 4 && found.over != nullptr) {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(argv[3], "%u.%u.%u.%u", &a, &b, &c, &d) != 4) {
            return 2;
        }
        SendMessageW(GetDlgItem(found.over, std::atoi(argv[2])), IPM_SETADDRESS, 0,
                     static_cast<LPARAM>(MAKEIPADDRESS(a, b, c, d)));
        return 0;
    }
    std::fprintf(stderr, "window_probe: unknown command or arguments\n");
    return 2;
}
