#pragma once

#include <functional>

namespace norvane::actions {

// Queues `job` for the one thread on which every libsmbclient call runs, one
// job at a time after the jobs queued before it: the library blocks for
// seconds and must not be used by two threads at once. The thread starts
// with the first job, in the network namespace of the thread that queued it,
// and lives as long as the process.
void RunOnSmbThread(std::function<void()> job);

}  // namespace norvane::actions
