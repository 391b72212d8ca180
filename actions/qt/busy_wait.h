#pragma once

#include <functional>

class QWidget;

namespace norvane::actions {

// Runs `job` on the SMB thread (smb_thread.h) and waits for its answer as a
// window whose own thread is busy would: `window` keeps painting but takes
// no input (clicks, keys, closing) until the answer is there.
bool WaitOnSmbThread(QWidget& window, std::function<bool()> job);

}  // namespace norvane::actions
