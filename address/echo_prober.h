#pragma once

#include <cstdint>
#include <memory>

namespace norvane::address {

// The worker's echo requests; tests script them.
class EchoProber {
public:
    virtual ~EchoProber() = default;
    // False when nothing can be probed (the socket library did not start).
    virtual bool IsStarted() = 0;
    // As net::EchoProbe (net/echo_probe.h).
    virtual int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error) = 0;
    // Ends the request under way, and every later one, at once; from any
    // thread.
    virtual void Cancel() {}
};

// Real echo requests through a socket wrapper of its own. A request that
// times out while address resolution found a host there counts as
// answered (0, error 0): such hosts merely drop echo requests.
std::shared_ptr<EchoProber> MakeSocketEchoProber();

}  // namespace norvane::address
