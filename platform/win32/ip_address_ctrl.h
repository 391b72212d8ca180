#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>

namespace norvane::platform::win32 {

// The system's IPv4 address control (SysIPAddress32) of a dialog. Values in
// host order, first octet most significant, as the control keeps them.
class CIPAddressCtrl {
public:
    explicit CIPAddressCtrl(HWND control) : control(control) {}

    // IPM_SETADDRESS: fills all four fields.
    void SetAddress(uint32_t value);
    // IPM_GETADDRESS: the number of fields that are not blank (4 when
    // complete); blank fields count as 0 in `value`.
    int GetAddress(uint32_t& value) const;
    // IPM_CLEARADDRESS: every field blank.
    void ClearAddress();
    // IPM_SETFOCUS: the caret into field `index` (0 to 3).
    void SetFieldFocus(int index);

    HWND Handle() const { return control; }

    // Whether `window` is an address control.
    static bool IsAddressControl(HWND window);

protected:
    HWND control;
};

// The temporary address's control: whenever it gets the focus, the caret
// goes into its fourth field. Subclasses the control for its life.
class COrgIPAddressCtrl : public CIPAddressCtrl {
public:
    explicit COrgIPAddressCtrl(HWND control);
    ~COrgIPAddressCtrl();
    COrgIPAddressCtrl(const COrgIPAddressCtrl&) = delete;
    COrgIPAddressCtrl& operator=(const COrgIPAddressCtrl&) = delete;
};

}  // namespace norvane::platform::win32
