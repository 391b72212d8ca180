#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace norvane::address {

// A worker thread that runs the object's Run. The object must be owned by a
// std::shared_ptr: the thread holds a share until Run returns, so an owner
// that stops waiting may let go of it while the thread still runs.
class CEasyThread : public std::enable_shared_from_this<CEasyThread> {
public:
    CEasyThread() = default;
    CEasyThread(const CEasyThread&) = delete;
    CEasyThread& operator=(const CEasyThread&) = delete;
    virtual ~CEasyThread();

    // Starts the thread; false when it cannot start.
    bool CreateThread();
    // Waits at most `timeout` for Run to return. True when it has; otherwise
    // the thread is detached and releases the object itself when it ends.
    bool WaitAndRelease(std::chrono::milliseconds timeout);

    virtual void Run() {}

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable endedSignal;
    bool ended = false;
};

}  // namespace norvane::address
