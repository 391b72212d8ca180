#include "actions/qt/smb_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace norvane::actions {
namespace {

struct JobQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool started = false;

    [[noreturn]] void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }
};

}  // namespace

void RunOnSmbThread(std::function<void()> job) {
    // Never destroyed: the thread may still be inside the library at exit.
    static JobQueue* const queue = new JobQueue;
    std::lock_guard lock(queue->mutex);
    queue->jobs.push_back(std::move(job));
    if (!queue->started) {
        queue->started = true;
        std::thread([] { queue->Run(); }).detach();
    }
    queue->wake.notify_one();
}

}  // namespace norvane::actions
