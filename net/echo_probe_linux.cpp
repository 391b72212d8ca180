#include "net/echo_probe.h"
#include "net/interfaces.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace norvane::net {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kIcmpHeaderSize = 8;

class EchoSocket {
public:
    EchoSocket() {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        // Saved at once, because the second socket call may overwrite errno.
        const int datagramErrno = errno;
        if (fd < 0) {
            fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            raw = fd >= 0;
            // Both attempts must fail for lack of permission. If either fails for another reason,
            // such as too many open files, EchoProbe reports error 0 instead.
            denied = fd < 0 && IsDenied(datagramErrno) && IsDenied(errno);
        }
    }
    EchoSocket(const EchoSocket&) = delete;
    EchoSocket& operator=(const EchoSocket&) = delete;
    ~EchoSocket() {
        if (fd >= 0) {
            close(fd);
        }
    }

    int fd = -1;
    bool raw = false;
    bool denied = false;

private:
    static bool IsDenied(int e) { return e == EACCES || e == EPERM; }
};

// The Internet checksum over big-endian 16-bit words, with an odd last byte padded by a zero.
// Folding must loop: 0x1FFFE becomes 0x10000 and only then 0x0001, whose complement is 0xFFFE. The
// result is in network order, ready to be copied into the packet.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    }
    if (size % 2 != 0) {
        sum += static_cast<uint32_t>(data[size - 1] << 8);
    }
    while (sum >> 16 != 0) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return htons(static_cast<uint16_t>(~sum));
}

struct EchoHeader {
    uint8_t type;
    uint16_t id;
    uint16_t sequence;
};

// Used for replies and for requests returned by the error queue. Fields are assembled byte by byte
// from network order, so alignment and host byte order do not matter.
bool ReadEchoHeader(const uint8_t* data, size_t size, EchoHeader* header) {
    if (size < kIcmpHeaderSize) {
        return false;
    }
    header->type = data[0];
    header->id = static_cast<uint16_t>(data[4] << 8 | data[5]);
    header->sequence = static_cast<uint16_t>(data[6] << 8 | data[7]);
    return true;
}

// kNone means that nothing about this request was learned and the wait goes on; the other values
// end the probe.
enum class Answer { kNone, kReply, kTimedOut, kOther };

// Takes the socket's pending error, so that poll does not spin on it.
int TakeSocketError(const EchoSocket& s) {
    int pending = 0;
    socklen_t pendingLength = sizeof(pending);
    getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &pending, &pendingLength);
    return pending;
}

// An error-queue entry about our request. Only a host-unreachable that our
// own stack reports means silence: address resolution found nobody there.
// Any other local error is a fault of this computer and must never make an
// address look free; so is an error the socket `reported` without an entry
// to say what it was.
Answer ReadError(const EchoSocket& s, uint16_t id, uint16_t sequence, bool reported) {
    uint8_t data[64];
    alignas(cmsghdr) char control[512];
    sockaddr_in from{};
    iovec io{data, sizeof(data)};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof(from);
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    const ssize_t n = recvmsg(s.fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (n < 0) {
        return reported ? Answer::kOther : Answer::kNone;
    }
    EchoHeader sent{};
    // The queue returns the request that caused the error. The id is compared on raw sockets only,
    // since a datagram socket sent a different one than `id`.
    if (!ReadEchoHeader(data, static_cast<size_t>(n), &sent) || sent.type != ICMP_ECHO ||
        sent.sequence != sequence || (s.raw && sent.id != id)) {
        return Answer::kNone;
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR) {
            continue;
        }
        sock_extended_err error{};
        std::memcpy(&error, CMSG_DATA(c), sizeof(error));
        sockaddr_in offender{};
        // The address of the host that reported the error follows directly after the error record.
        std::memcpy(&offender, reinterpret_cast<const uint8_t*>(CMSG_DATA(c)) + sizeof(error),
                    sizeof(offender));
        const bool icmp = error.ee_origin == SO_EE_ORIGIN_ICMP;
        const bool fromThisComputer =
            icmp && offender.sin_family == AF_INET && IsOwnAddress(ntohl(offender.sin_addr.s_addr));
        // Sharing the rule in EchoErrorCode keeps this in step with the other platform: type 3,
        // code 1 from our own address is a time-out, but from a router it is kOther.
        return EchoErrorCode(icmp, error.ee_type, error.ee_code, fromThisComputer) == kWsaEtimedout
                   ? Answer::kTimedOut
                   : Answer::kOther;
    }
    // About our request, but without the details.
    return Answer::kOther;
}

Answer ReadReply(const EchoSocket& s, uint16_t id, uint16_t sequence, in_addr_t target) {
    uint8_t data[1500];
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    // MSG_DONTWAIT keeps a datagram that vanished after poll from blocking the probe past its
    // deadline.
    const ssize_t n = recvfrom(s.fd, data, sizeof(data), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0) {
        // The receive hands over an error in place of a datagram; what it
        // was is in the error queue.
        const bool failed = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        return failed ? ReadError(s, id, sequence, true) : Answer::kNone;
    }
    const uint8_t* icmp = data;
    auto size = static_cast<size_t>(n);
    if (s.raw) {
        // A raw socket hands over the IP header too.
        const size_t headerSize = size > 0 ? static_cast<size_t>(data[0] & 0x0F) * 4 : 0;
        // The low four bits count 32-bit words: a first byte of 0x45 gives 5 * 4 = 20 bytes, the
        // smallest valid header. A length beyond the packet is discarded.
        if (headerSize < sizeof(iphdr) || headerSize > size) {
            return Answer::kNone;
        }
        icmp += headerSize;
        size -= headerSize;
    }
    EchoHeader reply{};
    // A datagram socket sees only replies to its own id; a raw one sees all.
    const bool ours = ReadEchoHeader(icmp, size, &reply) && reply.type == ICMP_ECHOREPLY &&
                      reply.sequence == sequence && (!s.raw || reply.id == id) &&
                      from.sin_addr.s_addr == target;
    return ours ? Answer::kReply : Answer::kNone;
}

}  // namespace

EchoCancel::EchoCancel() : handle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

EchoCancel::~EchoCancel() {
    if (handle >= 0) {
        close(static_cast<int>(handle));
    }
}

void EchoCancel::Cancel() {
    cancelled = true;
    if (handle >= 0) {
        const uint64_t one = 1;
        // Stays readable: every later wait ends at once as well.
        [[maybe_unused]] const ssize_t written = write(static_cast<int>(handle), &one, sizeof one);
    }
}

int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error,
              const EchoCancel* cancel) {
    int unused = 0;
    int& result = error != nullptr ? *error : unused;
    result = 0;

    const EchoSocket s;
    if (s.fd < 0) {
        result = s.denied ? kEchoNotPermitted : 0;
        return 0;
    }
    const int on = 1;
    if (setsockopt(s.fd, SOL_IP, IP_RECVERR, &on, sizeof(on)) != 0) {
        return 0;
    }
    if (s.raw) {
        icmp_filter filter{~(1U << ICMP_ECHOREPLY)};
        setsockopt(s.fd, SOL_RAW, ICMP_FILTER, &filter, sizeof(filter));
    }

    static std::atomic<uint16_t> nextSequence{1};
    const uint16_t sequence = nextSequence.fetch_add(1);
    // A datagram socket replaces the id with its own.
    const auto id = static_cast<uint16_t>(getpid());
    uint8_t request[kIcmpHeaderSize + kEchoPayload.size()] = {ICMP_ECHO, 0, 0, 0};
    request[4] = static_cast<uint8_t>(id >> 8);
    request[5] = static_cast<uint8_t>(id);
    request[6] = static_cast<uint8_t>(sequence >> 8);
    request[7] = static_cast<uint8_t>(sequence);
    std::memcpy(request + kIcmpHeaderSize, kEchoPayload.data(), kEchoPayload.size());
    const uint16_t checksum = Checksum(request, sizeof(request));
    std::memcpy(request + 2, &checksum, sizeof(checksum));

    if (cancel != nullptr && cancel->Cancelled()) {
        return 0;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = addressNetworkOrder;
    if (sendto(s.fd, request, sizeof(request), 0, reinterpret_cast<const sockaddr*>(&target),
               sizeof(target)) != static_cast<ssize_t>(sizeof(request))) {
        return 0;
    }

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fds[2] = {{s.fd, POLLIN, 0},
                         {cancel != nullptr ? static_cast<int>(cancel->Handle()) : -1, POLLIN, 0}};
        const int n = left > 0 ? poll(fds, 2, static_cast<int>(left)) : 0;
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if ((cancel != nullptr && cancel->Cancelled()) || (fds[1].revents & POLLIN) != 0) {
            return 0;
        }
        if (n <= 0) {
            result = n == 0 ? kWsaEtimedout : 0;
            return 0;
        }
        const pollfd& ready = fds[0];
        Answer answer = Answer::kNone;
        if ((ready.revents & POLLERR) != 0) {
            answer = ReadError(s, id, sequence, TakeSocketError(s) != 0);
        } else if ((ready.revents & POLLIN) != 0) {
            answer = ReadReply(s, id, sequence, target.sin_addr.s_addr);
        }
        switch (answer) {
            case Answer::kReply:
                return 1;
            case Answer::kTimedOut:
                result = kWsaEtimedout;
                return 0;
            case Answer::kOther:
                return 0;
            case Answer::kNone:
                break;
        }
    }
}

}  // namespace norvane::net
