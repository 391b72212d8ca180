#include "net/echo_probe.h"
#include "net/interfaces.h"

// The ICMP declarations build on those of IP Helper.
#include <iphlpapi.h>

#include <icmpapi.h>

#include <memory>
#include <new>

namespace norvane::net {

namespace {

constexpr uint8_t kDestinationUnreachable = 3;
constexpr uint8_t kHostUnreachable = 1;

class IcmpHandle {
public:
    IcmpHandle() : handle(IcmpCreateFile()) {}
    IcmpHandle(const IcmpHandle&) = delete;
    IcmpHandle& operator=(const IcmpHandle&) = delete;
    ~IcmpHandle() {
        if (handle != INVALID_HANDLE_VALUE) {
            IcmpCloseHandle(handle);
        }
    }
    HANDLE get() const { return handle; }

private:
    HANDLE handle;
};

}  // namespace

int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error) {
    int unused = 0;
    int& result = error != nullptr ? *error : unused;
    result = 0;

    const IcmpHandle icmp;
    if (icmp.get() == INVALID_HANDLE_VALUE) {
        // Nothing can be probed; that must not be taken for "in use".
        result = GetLastError() == ERROR_ACCESS_DENIED ? kEchoNotPermitted : 0;
        return 0;
    }
    // Room for one reply, or for an ICMP error message about the request
    // with the IP header it quotes (at most 60 bytes) and that header's ICMP
    // header: with less, some stacks report an unreachable host as a time-out.
    const size_t size = sizeof(ICMP_ECHO_REPLY) + kEchoPayload.size() + 8 + 60 + 8;
    const std::unique_ptr<unsigned char[]> reply(new (std::nothrow) unsigned char[size]());
    if (!reply) {
        return 0;
    }
    char payload[kEchoPayload.size()];
    kEchoPayload.copy(payload, sizeof payload);
    const DWORD replies = IcmpSendEcho(icmp.get(), addressNetworkOrder, payload, sizeof payload,
                                       nullptr, reply.get(), static_cast<DWORD>(size), timeoutMs);
    const auto* first = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.get());
    if (replies > 0) {
        if (first->Status == IP_SUCCESS) {
            return 1;
        }
        // Address resolution that found nobody is reported by this
        // computer's own stack; it counts as silence, as elsewhere.
        if (first->Status == IP_DEST_HOST_UNREACHABLE) {
            result = EchoErrorCode(true, kDestinationUnreachable, kHostUnreachable,
                                   IsOwnAddress(ntohl(first->Address)));
        }
        return 0;
    }
    if (first->Status == IP_REQ_TIMED_OUT || GetLastError() == IP_REQ_TIMED_OUT) {
        result = kWsaEtimedout;
    }
    return 0;
}

}  // namespace norvane::net
