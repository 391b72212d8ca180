// The bare dialog of the start-up benchmark: the main window's template,
// sixteen columns in its list, no logic. Closes at its first frame.
#include "platform/win32/first_frame.h"

#include <commctrl.h>

namespace {

constexpr int kMainTemplate = 102;
constexpr int kList = 1000;
// Messages from WM_APP up are left to applications, so this one cannot clash with a system or
// common control message.
constexpr UINT kShown = WM_APP + 1;

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            HWND list = GetDlgItem(dialog, kList);
            // The zero mask in wParam makes the list take both styles exactly as given, clearing
            // any other extended style.
            SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                         LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
            for (int column = 0; column < 16; ++column) {
                // pszText is not const, so the title needs a writable array; SendMessageW returns
                // only after the insert, so locals suffice.
                wchar_t title[] = L"Column";
                LVCOLUMNW spec{};
                spec.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
                spec.cx = 80;
                spec.pszText = title;
                SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                             reinterpret_cast<LPARAM>(&spec));
            }
            // Handled once the dialog is shown.
            PostMessageW(dialog, kShown, 0, 0);
            return TRUE;
        }
        case kShown:
            // On false the dialog stays open until OK or Cancel.
            if (norvane::platform::win32::MarkFirstFrame(dialog)) {
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        case WM_COMMAND:
            // Esc and the close box arrive here too, as IDCANCEL.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The list's window class must be registered before the template that uses it is created.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kMainTemplate), nullptr, &DialogProc, 0);
    return 0;
}
