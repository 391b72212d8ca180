#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "net/ws2_base.h"

namespace norvane::net {

// Sends one ICMP echo request to `addressNetworkOrder` and waits up to
// timeoutMs for its answer:
//   1, error 0      an echo reply came back;
//   0, error 10060  nothing came back in time, or this computer's own stack
//                   reported host-unreachable because address resolution
//                   found nobody on the local link;
//   0, error 10013  neither an ICMP datagram socket (net.ipv4.ping_group_range)
//                   nor a raw socket (cap_net_raw) may be opened: nothing can
//                   be probed, which must not be taken for "in use";
//   0, error 0      any other answer (destination unreachable from another
//                   host, ...) or failure, local ones included.
// Blocks the calling thread; uses one socket of its own per call.
class EchoCancel;
int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error,
              const EchoCancel* cancel = nullptr);

// Ends the waits of the echo requests it is given to, at once and for good,
// from any thread: a cancelled search need not wait out its request. A
// cancelled request gives 0 with error 0.
class EchoCancel {
public:
    EchoCancel();
    ~EchoCancel();
    EchoCancel(const EchoCancel&) = delete;
    EchoCancel& operator=(const EchoCancel&) = delete;

    void Cancel();
    bool Cancelled() const { return cancelled; }
    // What a wait also watches: an eventfd on Linux, an event on Windows;
    // -1 (or null) when none could be made, and waits run their course.
    intptr_t Handle() const { return handle; }

private:
    intptr_t handle;
    std::atomic<bool> cancelled{false};
};

// The error out-value for an error the system reported about a request:
// whether it came as an ICMP message, its type and code, and whether this
// computer itself sent it.
int EchoErrorCode(bool icmpMessage, uint8_t type, uint8_t code, bool fromThisComputer);

// The request's payload, sent without a terminator.
inline constexpr std::string_view kEchoPayload = "ICMP SEND DATA";
inline constexpr int kEchoNotPermitted = kWsaEacces;

}  // namespace norvane::net
