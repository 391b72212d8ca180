#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "net/net_info.h"
#include "protocol/device_record.h"
#include "tools/norvane_find/find_options.h"

namespace norvane::find {

// What --watch remembers of the appliances: the record each last reported
// and how many searches in a row missed it, by kind and by the hardware
// address that keys its table. Each event goes to `emit` as one JSON line
// (without its line end): {"event":"appeared"|"changed"|"gone","time":..,
// then the keys of a --json device}. At most as many appliances as the
// discovery client's tables hold are remembered.
class ApplianceWatch {
public:
    using Emit = std::function<void(const std::string& line)>;

    ApplianceWatch(int missingAfter, Emit emit);

    // A reply of the current search, as its table stored it: a new
    // appliance appears; one whose fields differ from its last reply has
    // changed.
    void Seen(const protocol::DeviceRecord& record, uint32_t recordKind,
              const net::CNetInfo& netInfo, const std::string& time);
    // The search ended: an appliance that it did not see has missed one more
    // search, and is gone after `missingAfter` of them.
    void SearchEnded(const net::CNetInfo& netInfo, const std::string& time);

    size_t Remembered() const { return known.size(); }

private:
    struct Known {
        protocol::DeviceRecord record;
        uint32_t recordKind = 0;
        int missed = 0;
        bool seen = false;
    };

    void Report(const char* event, const Known& entry, const net::CNetInfo& netInfo,
                const std::string& time) const;

    int missingAfter;
    Emit emit;
    std::map<uint64_t, Known> known;
    std::array<size_t, 3> knownPerKind{};
};

// "2027-01-04T22:42:18.123Z": now, in UTC.
std::string UtcTimeText();

// --watch until SIGINT or SIGTERM: exit status 0, or 1 when the output
// cannot be written.
int RunWatch(const FindOptions& options);

}  // namespace norvane::find
