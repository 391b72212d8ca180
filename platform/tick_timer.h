#pragma once

namespace norvane::platform {

// Window timers (SetTimer / KillTimer) of one window. Each tick reaches the
// window logic's OnTimer(identifier) on the window's thread, between its
// other messages, never during a handler; a timer ticks until it is
// stopped.
class TickTimer {
public:
    virtual ~TickTimer() = default;

    // Starts a timer of `intervalMs`: its identifier (never 0), or 0 when
    // none could start.
    virtual int StartTimer(int intervalMs) = 0;
    // Stops it; no tick of it arrives afterwards, also none already due.
    // Does nothing for 0 or an identifier already stopped.
    virtual void StopTimer(int timerId) = 0;
};

}  // namespace norvane::platform
