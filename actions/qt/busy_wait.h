#pragma once

#include <functional>

#include "actions/share_test.h"

class QWidget;

namespace norvane::actions {

// Runs `job` on the SMB thread (smb_thread.h) and waits at most `budgetMs`
// for its answer (true: kFound, false: kNotFound). Meanwhile `window` keeps
// painting but takes no input (clicks, keys), except Escape, which ends the
// wait at once (kCancelled), and a close request, which ends it too
// (kWindowClosing) and is the caller's to carry out. A job still running
// when the wait ends is left to finish alone and its answer dropped; a job
// still queued then never runs.
ShareTestEnd WaitOnSmbThread(QWidget& window, int budgetMs, std::function<bool()> job);

}  // namespace norvane::actions
