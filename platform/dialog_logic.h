#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/message_target.h"
#include "platform/tick_timer.h"

namespace norvane::platform {

// What a modal dialog's logic may use of its window while it is shown; valid
// from OnInitDialog until OnDestroy has returned.
struct DialogToolkit {
    DialogControls& controls;
    MessageBoxes& boxes;
    TickTimer& timer;
    // Messages posted here (from any thread) reach OnWindowMessage.
    MessageTarget& target;
};

// The toolkit-free logic of a dialog made from a template. The toolkit's
// dialog window calls it on the window's thread, one call at a time, in the
// order of the window's messages.
class DialogLogic {
public:
    virtual ~DialogLogic() = default;

    // WM_INITDIALOG: every control of the template exists.
    virtual void OnInitDialog(const DialogToolkit& toolkit) = 0;
    // BN_CLICKED of a button or radio button, by ID. Enter is kIdOk and
    // Escape or the close box kIdCancel; the dialog ends only when the logic
    // calls EndDialog.
    virtual void OnCommand(int id) = 0;
    // A tick of a timer started through the toolkit.
    virtual void OnTimer(int timerId) { (void)timerId; }
    // A message posted to the toolkit's target.
    virtual void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        (void)message;
        (void)wParam;
        (void)lParam;
    }
    // WM_DESTROY: the window is closing (after EndDialog, or when its owner
    // goes); no message reaches the logic afterwards.
    virtual void OnDestroy() {}
};

// Runs dialogs from their templates: 129 (IP address dialog) and 130 (free
// address search), laid out in dialog units as their templates say.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;

    // Creates the dialog of `templateId` over the window, runs it modally
    // with `logic` and answers what the logic gave EndDialog. A nested
    // message loop, like a message box.
    virtual int DoModal(int templateId, DialogLogic& logic) = 0;
};

}  // namespace norvane::platform
