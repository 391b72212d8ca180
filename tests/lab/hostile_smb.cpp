/*
 * Listens on port 445 inside a lab node and misbehaves towards its clients according to the mode:
 * it drips a frame byte by byte, answers with junk, or forwards to an upstream and holds the
 * answers back. The constructor starts one thread and waits until it is listening or has failed.
 * That thread alone runs Serve, which handles the connections with poll until the destructor sets
 * `stop` and joins it.
 */
#include "tests/lab/hostile_smb.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <future>
#include <vector>

namespace norvane::lab {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kDripEvery = std::chrono::seconds(2);
constexpr auto kHeldFor = std::chrono::seconds(19);

int Listen() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(445);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    return fd;
}

// Blocks until the connection stands or fails, and Serve handles nothing else meanwhile. After -1
// the client stays connected, but what it sends is read and dropped.
int ConnectTo(const std::string& dotted) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(445);
    inet_pton(AF_INET, dotted.c_str(), &address.sin_addr);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One client connection and, when forwarding, its upstream.
struct Connection {
    int client = -1;
    int server = -1;
    Clock::time_point nextDrip;
    size_t dripped = 0;
    // Only a mark: the descriptors are closed in the next round of Serve, so their numbers are not
    // reused while this round still compares them.
    bool closed = false;
    // Answers waiting for their time.
    std::deque<std::pair<Clock::time_point, std::vector<char>>> held;
};

}  // namespace

HostileSmb::HostileSmb(const Lab& lab, const std::string& node, Mode mode, std::string upstream)
    : mode(mode), upstream(std::move(upstream)) {
    std::promise<bool> ready;
    std::future<bool> listened = ready.get_future();
    thread = std::thread([this, name = lab.Namespace(node), &ready] {
        // A socket belongs to the network namespace of the thread that creates it, so the listener
        // and the upstream connections are opened on this thread while `inside` lives.
        const InsideNamespace inside(name);
        const int listener = inside.ok() ? Listen() : -1;
        ready.set_value(listener >= 0);
        if (listener >= 0) {
            Serve(listener);
            close(listener);
        }
    });
    // Waiting here also keeps `ready`, which the thread uses by reference, alive until its value
    // is set.
    listening = listened.get();
}

HostileSmb::~HostileSmb() {
    stop = true;
    thread.join();
}

void HostileSmb::Serve(int listener) {
    std::vector<Connection> connections;
    while (!stop) {
        std::vector<pollfd> waits{{listener, POLLIN, 0}};
        for (const Connection& c : connections) {
            waits.push_back({c.client, POLLIN, 0});
            if (c.server >= 0) {
                waits.push_back({c.server, POLLIN, 0});
            }
        }
        // Returns after 50 ms at the latest, since `stop`, due drips and due answers raise no
        // event.
        poll(waits.data(), waits.size(), 50);
        if (waits[0].revents & POLLIN) {
            Connection c;
            c.client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            c.nextDrip = Clock::now();
            if (mode == kHolding) {
                c.server = ConnectTo(upstream);
            }
            connections.push_back(std::move(c));
        }
        // Comes after the accept: closing first could give a new client a number that `waits`
        // still lists with old events.
        std::erase_if(connections, [](const Connection& c) {
            if (c.closed) {
                close(c.client);
                if (c.server >= 0) {
                    close(c.server);
                }
            }
            return c.closed;
        });
        char buffer[65536];
        for (Connection& c : connections) {
            for (const pollfd& w : waits) {
                if (!(w.revents & (POLLIN | POLLHUP)) || (w.fd != c.client && w.fd != c.server)) {
                    continue;
                }
                const ssize_t got = read(w.fd, buffer, sizeof buffer);
                if (got <= 0) {
                    // The end of either side ends both; held answers not yet due are lost.
                    c.closed = true;
                    continue;
                }
                if (w.fd == c.server) {
                    c.held.emplace_back(Clock::now() + kHeldFor,
                                        std::vector<char>(buffer, buffer + got));
                } else if (mode == kHolding && c.server >= 0) {
                    (void)!write(c.server, buffer, static_cast<size_t>(got));
                } else if (mode == kGarbage) {
                    const char junk[] = "\xff\xff\xff\xffNOT-SMB-AT-ALL\x00\x01\x02\x03";
                    (void)!write(c.client, junk, sizeof junk);
                }
            }
            const Clock::time_point now = Clock::now();
            if (mode == kDrip && now >= c.nextDrip) {
                // A frame header promising 4 KiB, then its body byte by byte.
                const char header[] = {0, 0, 0x10, 0};
                // The header bytes 0x10, 0 make 0x1000 = 4096. The first byte goes out at once,
                // the header is complete after about 6 s, and the body would take over two hours.
                const char next = c.dripped < sizeof header ? header[c.dripped] : 'x';
                (void)!write(c.client, &next, 1);
                ++c.dripped;
                c.nextDrip = now + kDripEvery;
            }
            // Each answer is held equally long, so the front one is due first.
            while (!c.held.empty() && c.held.front().first <= now) {
                (void)!write(c.client, c.held.front().second.data(), c.held.front().second.size());
                c.held.pop_front();
            }
        }
    }
    for (const Connection& c : connections) {
        close(c.client);
        if (c.server >= 0) {
            close(c.server);
        }
    }
}

}  // namespace norvane::lab
