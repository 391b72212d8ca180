#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvane::platform {

// A dialog's controls as the window logic sees them: known by the numeric
// IDs of the dialog's template, texts in UTF-8. Every operation is called on
// the dialog's own thread and does nothing (or answers empty, 0, false) when
// the dialog has no control of that ID or the control is of another kind.
// A toolkit implements it once per dialog window; the logic never learns
// what a control is made of.
class DialogControls {
public:
    virtual ~DialogControls() = default;

    // EnableWindow: a disabled control takes no input and sends the logic no
    // notification (no click, no double click) until it is enabled again.
    virtual void EnableControl(int id, bool enable) = 0;
    virtual bool IsControlEnabled(int id) const = 0;
    virtual void ShowControl(int id, bool show) = 0;
    // SetWindowText / GetWindowText of a button, a static text or an edit
    // field. Texts written in the source language (Japanese) by the logic
    // are shown as they are; the string table already gave the user's
    // language.
    virtual void SetControlText(int id, std::string_view text) = 0;
    virtual std::string ControlText(int id) const = 0;
    // The keyboard focus to the control.
    virtual void FocusControl(int id) = 0;
    // The top-left corner of the control in screen coordinates; (0, 0) when
    // it does not exist.
    virtual void ControlOrigin(int id, int& x, int& y) const = 0;

    // Buttons that can be checked (radio buttons, check boxes), as the radio
    // group's data exchange reads and writes them.
    virtual void SetCheck(int id, bool checked) = 0;
    virtual bool IsChecked(int id) const = 0;

    // IPv4 address controls; values in host order (first octet most
    // significant). GetAddress answers the number of fields that are not
    // blank (4 when complete) and gives blank fields as 0; SetAddress fills
    // all four fields; SetAddressFieldFocus puts the caret into field 0 to 3.
    virtual void SetAddress(int id, uint32_t value) = 0;
    virtual int GetAddress(int id, uint32_t& value) const = 0;
    virtual void SetAddressFieldFocus(int id, int field) = 0;

    // A progress bar's position, 0 to 100.
    virtual void SetProgress(int id, int percent) = 0;
    // An animation control: plays its clip in a loop, or stops and closes it.
    virtual void PlayAnimation(int id, bool play) = 0;

    // The dialog's own title.
    virtual void SetTitle(std::string_view text) = 0;
    virtual std::string Title() const = 0;
    // Ends the modal loop of the dialog with `result` (kIdOk, kIdCancel); the
    // dialog is closed once the current handler has returned.
    virtual void EndDialog(int result) = 0;
};

}  // namespace norvane::platform
