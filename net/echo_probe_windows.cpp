#include "net/echo_probe.h"
#include "net/interfaces.h"

// The ICMP declarations build on those of IP Helper.
#include <iphlpapi.h>

#include <icmpapi.h>

#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace norvane::net {

namespace {

constexpr uint8_t kDestinationUnreachable = 3;
constexpr uint8_t kHostUnreachable = 1;

// One request's system resources: they must live until the request ends,
// also when its caller stops waiting for it.
struct PendingEcho {
    PendingEcho() : icmp(IcmpCreateFile()), done(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    PendingEcho(const PendingEcho&) = delete;
    PendingEcho& operator=(const PendingEcho&) = delete;
    ~PendingEcho() {
        if (icmp != INVALID_HANDLE_VALUE) {
            IcmpCloseHandle(icmp);
        }
        if (done != nullptr) {
            CloseHandle(done);
        }
    }

    HANDLE icmp;
    HANDLE done;
    std::unique_ptr<unsigned char[]> reply;
};

// Room for one reply, or for an ICMP error message about the request with
// the IP header it quotes (at most 60 bytes) and that header's ICMP header:
// with less, some stacks report an unreachable host as a time-out.
constexpr size_t kReplySize = sizeof(ICMP_ECHO_REPLY) + kEchoPayload.size() + 8 + 60 + 8;
// How long an abandoned request may take beyond its own time-out.
constexpr DWORD kAbandonGraceMs = 5000;

// Lets a request that nobody waits for any more end by itself; its buffer
// is released only once the system has finished with it.
void Abandon(std::unique_ptr<PendingEcho> pending, DWORD timeoutMs) {
    try {
        std::thread([pending = std::move(pending), timeoutMs]() mutable {
            if (WaitForSingleObject(pending->done, timeoutMs + kAbandonGraceMs) != WAIT_OBJECT_0) {
                // The system may still write into it.
                static_cast<void>(pending->reply.release());
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread to wait, the request's memory stays taken.
        static_cast<void>(pending.release());
    }
}

int ReadReply(const PendingEcho& pending, int* result) {
    const DWORD replies = IcmpParseReplies(pending.reply.get(), static_cast<DWORD>(kReplySize));
    const DWORD status = GetLastError();
    const auto* first = reinterpret_cast<const ICMP_ECHO_REPLY*>(pending.reply.get());
    if (replies > 0) {
        if (first->Status == IP_SUCCESS) {
            return 1;
        }
        // Address resolution that found nobody is reported by this
        // computer's own stack; it counts as silence, as elsewhere.
        if (first->Status == IP_DEST_HOST_UNREACHABLE) {
            *result = EchoErrorCode(true, kDestinationUnreachable, kHostUnreachable,
                                    IsOwnAddress(ntohl(first->Address)));
        }
        return 0;
    }
    if (first->Status == IP_REQ_TIMED_OUT || status == IP_REQ_TIMED_OUT) {
        *result = kWsaEtimedout;
    }
    return 0;
}

}  // namespace

EchoCancel::EchoCancel()
    : handle(reinterpret_cast<intptr_t>(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

EchoCancel::~EchoCancel() {
    if (handle != 0) {
        CloseHandle(reinterpret_cast<HANDLE>(handle));
    }
}

void EchoCancel::Cancel() {
    cancelled = true;
    if (handle != 0) {
        SetEvent(reinterpret_cast<HANDLE>(handle));
    }
}

int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error,
              const EchoCancel* cancel) {
    int unused = 0;
    int& result = error != nullptr ? *error : unused;
    result = 0;

    auto pending = std::make_unique<PendingEcho>();
    if (pending->icmp == INVALID_HANDLE_VALUE) {
        // Nothing can be probed; that must not be taken for "in use".
        result = GetLastError() == ERROR_ACCESS_DENIED ? kEchoNotPermitted : 0;
        return 0;
    }
    pending->reply.reset(new (std::nothrow) unsigned char[kReplySize]());
    if (!pending->reply || pending->done == nullptr || (cancel != nullptr && cancel->Cancelled())) {
        return 0;
    }
    char payload[kEchoPayload.size()];
    kEchoPayload.copy(payload, sizeof payload);
    // Asked without waiting, so that a cancel can end the wait.
    const DWORD replies = IcmpSendEcho2(
        pending->icmp, pending->done, nullptr, nullptr, addressNetworkOrder, payload,
        sizeof payload, nullptr, pending->reply.get(), static_cast<DWORD>(kReplySize), timeoutMs);
    if (replies == 0 && GetLastError() != ERROR_IO_PENDING) {
        result = GetLastError() == IP_REQ_TIMED_OUT ? kWsaEtimedout : 0;
        return 0;
    }
    if (replies == 0) {
        const HANDLE cancelEvent =
            cancel != nullptr ? reinterpret_cast<HANDLE>(cancel->Handle()) : nullptr;
        const HANDLE waits[2] = {pending->done, cancelEvent};
        const DWORD waited = WaitForMultipleObjects(cancelEvent != nullptr ? 2 : 1, waits, FALSE,
                                                    timeoutMs + kAbandonGraceMs);
        if (waited != WAIT_OBJECT_0) {
            // Cancelled, or the system never finished the request: neither
            // says that the address is free.
            Abandon(std::move(pending), timeoutMs);
            return 0;
        }
    }
    return ReadReply(*pending, &result);
}

}  // namespace norvane::net
