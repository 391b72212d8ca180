#pragma once

#include "platform/dialog_controls.h"
#include "platform/dialog_logic.h"
#include "platform/launcher.h"
#include "platform/list_control.h"
#include "platform/message_box.h"
#include "platform/message_target.h"
#include "platform/popup_menu.h"
#include "platform/profile_store.h"
#include "platform/tick_timer.h"
#include "platform/window_frame.h"

namespace norvane::platform {

// Everything the main window's logic asks of a toolkit, for one window. The
// toolkit's window owns the objects and outlives the logic that holds these
// references; every call is made on the window's thread. Messages posted to `target` (1124, 1125)
// and the ticks of `timer` are handed to the logic on the window's thread, one at a time.
struct WindowToolkit {
    DialogControls& controls;
    ListControl& list;
    MessageBoxes& boxes;
    PopupMenu& menu;
    TickTimer& timer;
    MessageTarget& target;
    ProfileStore& profile;
    Launcher& launcher;
    WindowFrame& frame;
    // The dialogs of the address flow, over this window.
    DialogRunner& dialogs;
};

}  // namespace norvane::platform
