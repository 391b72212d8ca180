#include "platform/win32/ip_address_ctrl.h"

#include <commctrl.h>

#include <cwchar>

namespace norvane::platform::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1007;

LRESULT CALLBACK CaretToLastField(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) {
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_SETFOCUS) {
        SendMessageW(window, IPM_SETFOCUS, 3, 0);
    }
    return result;
}

}  // namespace

void CIPAddressCtrl::SetAddress(uint32_t value) {
    SendMessageW(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(value));
}

int CIPAddressCtrl::GetAddress(uint32_t& value) const {
    DWORD address = 0;
    const auto filled = static_cast<int>(
        SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
    value = address;
    return filled;
}

void CIPAddressCtrl::ClearAddress() {
    SendMessageW(control, IPM_CLEARADDRESS, 0, 0);
}

void CIPAddressCtrl::SetFieldFocus(int index) {
    SendMessageW(control, IPM_SETFOCUS, static_cast<WPARAM>(index), 0);
}

bool CIPAddressCtrl::IsAddressControl(HWND window) {
    wchar_t name[32] = L"";
    return window != nullptr && GetClassNameW(window, name, 32) > 0 &&
           std::wcscmp(name, WC_IPADDRESSW) == 0;
}

COrgIPAddressCtrl::COrgIPAddressCtrl(HWND control) : CIPAddressCtrl(control) {
    SetWindowSubclass(control, CaretToLastField, kSubclassId, 0);
}

COrgIPAddressCtrl::~COrgIPAddressCtrl() {
    RemoveWindowSubclass(control, CaretToLastField, kSubclassId);
}

}  // namespace norvane::platform::win32
