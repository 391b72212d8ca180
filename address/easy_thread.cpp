/*
 * Runs an object's Run on its own thread, with a wait that can give up. The thread holds a
 * shared_ptr to the object, so the mutex and signal stay valid after the owner lets go.
 */
#include "address/easy_thread.h"

#include <system_error>

namespace norvane::address {

CEasyThread::~CEasyThread() {
    if (thread.joinable()) {
        // The last share may be the thread's own, released as it ends.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

bool CEasyThread::CreateThread() {
    std::shared_ptr<CEasyThread> self = weak_from_this().lock();
    // `self` is null when no shared_ptr owns the object. Assigning over a joinable std::thread
    // would terminate the program.
    if (!self || thread.joinable()) {
        return false;
    }
    try {
        thread = std::thread([self] {
            self->Run();
            {
                std::lock_guard lock(self->mutex);
                self->ended = true;
            }
            self->endedSignal.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CEasyThread::WaitAndRelease(std::chrono::milliseconds timeout) {
    if (!thread.joinable()) {
        return true;
    }
    bool done = false;
    {
        std::unique_lock lock(mutex);
        // The predicate catches a Run that ended before this wait began.
        done = endedSignal.wait_for(lock, timeout, [this] { return ended; });
    }
    if (done) {
        thread.join();
    } else {
        thread.detach();
    }
    return done;
}

}  // namespace norvane::address
