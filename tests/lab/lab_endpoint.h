#pragma once

#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/device_rows.h"
#include "platform/poll_loop.h"
#include "protocol/discovery_client.h"

namespace norvane::lab {

inline constexpr uint32_t kDevicesChanged = 1124;

// The discovery endpoint driven as the window drives it: one datagram read
// per readiness message, the rows rebuilt on every notification.
struct WindowEndpoint {
    platform::PollLoop loop;
    protocol::CHostConf_Client client;
    app::DeviceRows rows;
    int notifications = 0;

    WindowEndpoint() { client.SetTraceStream(nullptr); }
    bool Open() { return client.Open(&loop, kDevicesChanged, 0, nullptr) == 1; }
    // Runs the loop until `done` holds (true) or maxMs pass (false).
    bool PumpUntil(const std::function<bool()>& done, int maxMs = 5000);
    void PumpFor(int ms);
    size_t Listed() const;
    // The cells of every listed row by its name.
    std::map<std::string, app::RowCells> CellsByName() const;
};

// A listening socket on port 2010 in a lab namespace that records what the
// tool sends: bytes, destination address and when it was read.
struct Captured {
    std::vector<uint8_t> bytes;
    uint32_t destination = 0;
    std::chrono::steady_clock::time_point arrival;
};

class Capture {
public:
    explicit Capture(const std::string& netns);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    bool ok() const { return fd >= 0; }
    bool Next(Captured* out, int timeoutMs);

private:
    int fd = -1;
};

// The next set-address request that `capture` hears, each packet awaited
// for timeoutMs at most.
bool NextSetAddress(Capture& capture, Captured* packet, int timeoutMs = 5000);

}  // namespace norvane::lab
