#include "address/search_ip_thread.h"

#include <utility>

#include "net/echo_probe.h"

namespace norvane::address {

CSearchIpThread::CSearchIpThread(const SearchParams& params, std::shared_ptr<EchoProber> prober)
    : params(params), prober(std::move(prober)) {}

void CSearchIpThread::Run() {
    PostProgress(kProgressStarted, 0);
    if (prober && prober->IsStarted()) {
        if (params.mode == kFindFreeAddress) {
            SearchFreeAddress();
        } else if (params.mode == kCheckAddress) {
            CheckAddress();
        }
    }
    if (probeDenied) {
        PostProgress(kProgressProbeDenied, 0);
    }
    PostProgress(kProgressFinished, 0);
}

void CSearchIpThread::Stop() {
    {
        std::lock_guard lock(postMutex);
        running = 0;
    }
    // The request under way need not be waited out.
    if (prober) {
        prober->Cancel();
    }
}

void CSearchIpThread::PostProgress(uintptr_t code, intptr_t value) {
    std::lock_guard lock(postMutex);
    if (running != 0 && params.notifyWindow != nullptr && params.notifyMessage != 0) {
        params.notifyWindow->PostMessage(params.notifyMessage, code, value);
    }
}

bool CSearchIpThread::IsFree(uint32_t candidate) {
    for (int i = 0; i < params.attempts && GoingOn(); ++i) {
        int error = 0;
        const int answered =
            prober->EchoProbe(htonl(candidate), static_cast<uint32_t>(params.timeoutMs), &error);
        // Silence after a single request is enough. An answer or another error uses up one
        // attempt, and running out of attempts, or having none, means not free.
        if (answered == 0 && error == net::kWsaEtimedout) {
            return true;
        }
        if (answered == 0 && error == net::kEchoNotPermitted) {
            probeDenied = true;
        }
    }
    return false;
}

void CSearchIpThread::SearchFreeAddress() {
    const uint32_t mask = params.subnetMask;
    const uint32_t first = (params.address & mask) + 1;
    const uint32_t span = ~mask;
    // The broadcast address. Candidates are counted wider than 32 bits, so
    // that a network at the top of the address space does not wrap around.
    const uint64_t last = uint64_t{first} + span - 1;
    bool found = false;
    for (uint64_t divisor = 2; GoingOn() && span > divisor; divisor *= 2) {
        const uint64_t step = span / divisor;
        if (step == 0) {
            break;
        }
        for (uint64_t candidate = first + step; !found && GoingOn() && candidate < last;
             candidate += step) {
            const auto address = static_cast<uint32_t>(candidate);
            const uint32_t lowByte = address & 0xFF;
            if (lowByte == 0 || lowByte == 255) {
                continue;
            }
            PostProgress(kProgressProbing, static_cast<intptr_t>(address));
            if (IsFree(address) && running == 1) {
                PostProgress(kProgressFree, static_cast<intptr_t>(address));
                found = true;
            }
        }
        if (found || divisor == uint64_t{1} << 31) {
            break;
        }
    }
}

void CSearchIpThread::CheckAddress() {
    PostProgress(kProgressProbing, static_cast<intptr_t>(params.address));
    if (IsFree(params.address) && running == 1) {
        PostProgress(kProgressFree, static_cast<intptr_t>(params.address));
    }
}

}  // namespace norvane::address
