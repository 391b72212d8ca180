#include "platform/win32/first_frame.h"

#include <string>

namespace norvane::platform::win32 {

bool MarkFirstFrame(HWND window) {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"NORVANE_FIRST_FRAME", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return true;
}

}  // namespace norvane::platform::win32
