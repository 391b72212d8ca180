/*
 * Drives the discovery client through a poll loop and listens on a second socket for what the
 * tools send. PumpUntil turns loop messages into client reads and rebuilt rows, which CellsByName
 * then reads, while Listed counts the client's tables directly and can run ahead of the rows.
 * Capture opens its socket inside a lab namespace and Next takes datagrams from it one at a time.
 * NextSetAddress filters that stream by the command word.
 */
#include "tests/lab/lab_endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "protocol/host_conf_packet.h"
#include "protocol/little_endian.h"
#include "tests/lab/lab_fixture.h"

namespace norvane::lab {

// The condition is tested before the clock, so a condition that already holds gives true even with
// maxMs at 0.
bool WindowEndpoint::PumpUntil(const std::function<bool()>& done, int maxMs) {
    const auto deadline = platform::PollLoop::Clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (platform::PollLoop::Clock::now() >= deadline) {
            return false;
        }
        // The loop runs in slices of 20 ms at most, so a condition that changes without a message
        // is still noticed soon. With maxMs at 50 the last slice is cut to the 10 ms or so that
        // remain.
        loop.RunUntil(
            std::min(deadline, platform::PollLoop::Clock::now() + std::chrono::milliseconds(20)),
            [this](uint32_t message, uintptr_t, intptr_t) {
                if (message == protocol::CHostConf_Client::kSocketMessage) {
                    client.ReceiveOne();
                } else if (message == kDevicesChanged) {
                    ++notifications;
                    rows = app::BuildRows({&client.Table(1), &client.Table(2), &client.Table(3)},
                                          std::nullopt);
                }
            });
    }
    return true;
}

// The condition never holds, so the whole time passes and the false result means nothing here.
void WindowEndpoint::PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

size_t WindowEndpoint::Listed() const {
    return client.Table(1).size() + client.Table(2).size() + client.Table(3).size();
}

// The first cell is the key. Of two rows with the same name the later one stays, so the map can be
// smaller than the list.
std::map<std::string, app::RowCells> WindowEndpoint::CellsByName() const {
    std::map<std::string, app::RowCells> cells;
    for (size_t row = 0; row < rows.rowRefs.size(); ++row) {
        const app::RowCells c = app::CellsOf(rows.RecordOfRow(row), rows.rowRefs[row].recordKind);
        cells[c[0]] = c;
    }
    return cells;
}

Capture::Capture(const std::string& netns) {
    // A socket belongs to the namespace it was created in, so the thread may return to its own at
    // the end of the constructor and fd keeps hearing the lab.
    InsideNamespace inside(netns);
    if (!inside.ok()) {
        return;
    }
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(2010);
    if (fd < 0 || setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        // Marks the failure for ok() and keeps the destructor from closing the descriptor a second
        // time.
        fd = -1;
    }
}

Capture::~Capture() {
    if (fd >= 0) {
        close(fd);
    }
}

bool Capture::Next(Captured* out, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1) {
        return false;
    }
    // Room for the largest datagram kept whole; the vector is cut to the received length below.
    out->bytes.assign(2048, 0);
    iovec iov{out->bytes.data(), out->bytes.size()};
    alignas(cmsghdr) char control[256];
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(fd, &msg, 0);
    if (n < 0) {
        return false;
    }
    out->arrival = std::chrono::steady_clock::now();
    out->bytes.resize(static_cast<size_t>(n));
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            out->destination = ntohl(info.ipi_addr.s_addr);
        }
    }
    return true;
}

// Other packets are taken from the queue and dropped. The record is the tail of a request and the
// command is the four bytes just before it.
bool NextSetAddress(Capture& capture, Captured* packet, int timeoutMs) {
    while (capture.Next(packet, timeoutMs)) {
        if (packet->bytes.size() > protocol::kRecordSize &&
            protocol::ReadU32(packet->bytes.data() + packet->bytes.size() - protocol::kRecordSize -
                              4) == protocol::kCommandSetAddress) {
            return true;
        }
    }
    return false;
}

}  // namespace norvane::lab
