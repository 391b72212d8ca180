#pragma once

#include <functional>
#include <optional>

#include "app/device_rows.h"
#include "platform/poll_loop.h"
#include "protocol/discovery_client.h"
#include "tools/norvane_find/row_output.h"

namespace norvane::find {

// The discovery endpoint as the window drives it, without a window: one
// datagram read per socket message, the rows rebuilt every few milliseconds
// while notifications come. Failures are reported on standard error.
class FinderEndpoint {
    // First, so that it outlives the client that it watches.
    platform::PollLoop loop;

public:
    using Clock = platform::PollLoop::Clock;

    explicit FinderEndpoint(bool trace);
    ~FinderEndpoint();
    FinderEndpoint(const FinderEndpoint&) = delete;
    FinderEndpoint& operator=(const FinderEndpoint&) = delete;

    // A fresh socket and empty tables.
    bool Open();
    // The search request with both identifiers.
    bool Search();
    // Runs until `deadline` or until `done` holds after a rebuild (true).
    // `pendingMac` marks the awaited appliance's row in the rows.
    bool PumpUntil(Clock::time_point deadline,
                   const std::optional<protocol::MacAddress>& pendingMac,
                   const std::function<bool(const app::DeviceRows&)>& done);

    // Reads replies until `deadline` without building rows: `stored` is
    // called after each reply that changed a table, and `stop`, looked at
    // every few tens of milliseconds, ends the wait early when it holds.
    void ReadUntil(Clock::time_point deadline, const std::function<void()>& stored = {},
                   const std::function<bool()>& stop = {});
    // The tables as the list shows them, read in place: byte 15 of every
    // name cleared as a rebuild clears it. Valid until the next read.
    ListedRecords Listed();

    static Clock::time_point After(double seconds);

    protocol::CHostConf_Client client;
    app::DeviceRows rows;
};

}  // namespace norvane::find
