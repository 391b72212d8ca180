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
};

// Real echo requests through a socket wrapper of its own.
std::shared_ptr<EchoProber> MakeSocketEchoProber();

}  // namespace norvane::address
