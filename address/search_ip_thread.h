#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "address/easy_thread.h"
#include "address/echo_prober.h"
#include "address/search_params.h"

namespace norvane::address {

// Progress codes, the wParam of the worker's messages.
inline constexpr uintptr_t kProgressStarted = 1;
inline constexpr uintptr_t kProgressProbing = 2;  // lParam: the candidate
inline constexpr uintptr_t kProgressFree = 3;     // lParam: the free address
inline constexpr uintptr_t kProgressFinished = 4;
// Echo requests may not be sent from here; posted before kProgressFinished,
// and the search has no result.
inline constexpr uintptr_t kProgressProbeDenied = 5;

// How long an owner waits for a stopped worker before letting it go; a
// stopped worker cancels its echo request and ends at once.
inline constexpr std::chrono::milliseconds kWorkerWait{10000};

// Probes addresses with echo requests on its own thread and reports to
// params.notifyWindow. An address is free when a request to it times out.
class CSearchIpThread : public CEasyThread {
public:
    CSearchIpThread(const SearchParams& params, std::shared_ptr<EchoProber> prober);
    ~CSearchIpThread() override = default;

    void Run() override;
    // Sets `running` to 0 and cancels the echo request under way; once it
    // returns, no further message is posted.
    void Stop();
    void PostProgress(uintptr_t code, intptr_t value);
    void SearchFreeAddress();
    void CheckAddress();

    // 1 while the worker may go on; read between echo requests.
    std::atomic<int> running{1};

private:
    // Up to `attempts` requests; true when one timed out.
    bool IsFree(uint32_t candidate);
    bool GoingOn() const { return running == 1 && !probeDenied; }

    SearchParams params;
    std::shared_ptr<EchoProber> prober;
    std::mutex postMutex;
    bool probeDenied = false;
};

}  // namespace norvane::address
