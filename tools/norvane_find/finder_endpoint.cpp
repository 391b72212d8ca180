#include "tools/norvane_find/finder_endpoint.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "net/socket_error_text.h"
#include "protocol/host_conf_packet.h"

namespace norvane::find {

namespace {

constexpr uint32_t kDevicesChanged = 1124;
constexpr auto kRebuildInterval = std::chrono::milliseconds(5);
constexpr auto kStopCheckInterval = std::chrono::milliseconds(50);

}  // namespace

FinderEndpoint::FinderEndpoint(bool trace) {
    client.SetTraceStream(trace ? stderr : nullptr);
}

FinderEndpoint::~FinderEndpoint() {
    client.Close();
}

bool FinderEndpoint::Open() {
    int error = 0;
    // When the client has not started, Open is not called and `error` stays 0.
    if (!client.IsStarted() || client.Open(&loop, kDevicesChanged, 0, &error) == 0) {
        std::fprintf(stderr, "norvane-find: cannot open the discovery endpoint: %s\n",
                     net::SocketErrorText(error).c_str());
        return false;
    }
    return true;
}

bool FinderEndpoint::Search() {
    int error = 0;
    if (client.Search(protocol::kAppliancePort, nullptr, &error) == 0) {
        std::fprintf(stderr, "norvane-find: cannot send the search request: %s\n",
                     net::SocketErrorText(error).c_str());
        return false;
    }
    return true;
}

bool FinderEndpoint::PumpUntil(Clock::time_point deadline,
                               const std::optional<protocol::MacAddress>& pendingMac,
                               const std::function<bool(const app::DeviceRows&)>& done) {
    // Rows rebuilt per notification would cost the square of a burst; they
    // are rebuilt at a pace instead, and once more at the end.
    bool stale = false;
    bool reached = false;
    const auto rebuild = [&] {
        rows = app::BuildRows({&client.Table(1), &client.Table(2), &client.Table(3)}, pendingMac);
        stale = false;
        reached = done(rows);
    };
    // Each pass lasts at most 5 ms and ends with at most one rebuild, however many notifications
    // came. `done` is asked only after a rebuild, so with no change, or with a deadline already
    // past, the result is false and the rows stay as they were.
    while (!reached && Clock::now() < deadline) {
        loop.RunUntil(std::min(deadline, Clock::now() + kRebuildInterval),
                      [&](uint32_t message, uintptr_t, intptr_t) {
                          if (message == protocol::CHostConf_Client::kSocketMessage) {
                              client.ReceiveOne();
                          } else if (message == kDevicesChanged) {
                              stale = true;
                          }
                      });
        if (stale) {
            rebuild();
        }
    }
    return reached;
}

void FinderEndpoint::ReadUntil(Clock::time_point deadline, const std::function<void()>& stored,
                               const std::function<bool()>& stop) {
    while (Clock::now() < deadline && !(stop && stop())) {
        loop.RunUntil(std::min(deadline, Clock::now() + kStopCheckInterval),
                      [&](uint32_t message, uintptr_t, intptr_t) {
                          if (message != protocol::CHostConf_Client::kSocketMessage) {
                              return;
                          }
                          const uint64_t before = client.LastChange().serial;
                          client.ReceiveOne();
                          if (stored && client.LastChange().serial != before) {
                              stored();
                          }
                      });
    }
}

ListedRecords FinderEndpoint::Listed() {
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        for (protocol::DeviceRecord& entry : client.Table(kind)) {
            entry.MutableImage()[15] = 0;
        }
    }
    return {{&client.Table(1), &client.Table(2), &client.Table(3)}};
}

FinderEndpoint::Clock::time_point FinderEndpoint::After(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace norvane::find
