#include "tools/norvane_find/set_address.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "address/address_refusal.h"
#include "address/free_address_cli.h"
#include "address/search_params.h"
#include "address/temporary_record.h"
#include "net/socket_error_text.h"
#include "protocol/host_conf_packet.h"
#include "tools/norvane_find/address_network.h"
#include "tools/norvane_find/finder_endpoint.h"
#include "tools/norvane_find/row_output.h"

namespace norvane::find {

namespace {

// The first search waits this long at most for the appliance.
constexpr double kFindSeconds = 3;
// The address dialog's check.
constexpr int kCheckAttempts = 3;
constexpr int kCheckTimeoutMs = 2000;
constexpr double kRepeatSeconds = 1;

std::string MacText(const protocol::MacAddress& mac) {
    // Six pairs and five colons are 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
}

constexpr protocol::Block kBlocks[] = {protocol::Block::Primary, protocol::Block::Adapter0,
                                       protocol::Block::Adapter1, protocol::Block::Adapter2,
                                       protocol::Block::Adapter3};

bool Found(const app::DeviceRows& rows) {
    return rows.pendingRow != -1;
}

const protocol::DeviceRecord& PendingRecord(const app::DeviceRows& rows) {
    return rows.RecordOfRow(static_cast<size_t>(rows.pendingRow));
}

// Whether the awaited appliance reports `address` as one of its own.
bool Reports(const app::DeviceRows& rows, uint32_t address) {
    if (!Found(rows)) {
        return false;
    }
    const uint32_t kind = rows.rowRefs[static_cast<size_t>(rows.pendingRow)].recordKind;
    const protocol::DeviceRecord& record = PendingRecord(rows);
    return std::ranges::any_of(kBlocks, [&](protocol::Block block) {
        return record.IsAddressUsable(kind, block) && record.GetBlock(block).address == address;
    });
}

// The addresses that the awaited appliance reports, "none" when it has none.
std::string ReportedAddresses(const app::DeviceRows& rows) {
    const uint32_t kind = rows.rowRefs[static_cast<size_t>(rows.pendingRow)].recordKind;
    const protocol::DeviceRecord& record = PendingRecord(rows);
    std::string text;
    for (protocol::Block block : kBlocks) {
        if (record.IsAddressUsable(kind, block)) {
            text += (text.empty() ? "" : ", ") +
                    protocol::DottedAddress(record.GetBlock(block).address);
        }
    }
    return text.empty() ? "none" : text;
}

// The awaited appliance's row alone.
app::DeviceRows RowOf(const app::DeviceRows& rows) {
    const protocol::ListRowRef ref = rows.rowRefs[static_cast<size_t>(rows.pendingRow)];
    app::DeviceRows one;
    // The lists are indexed by record kind minus one. The copied record is the only one in its
    // list, so the new reference points to index 0 and not to the old position.
    one.listedRecords[ref.recordKind - 1].push_back(rows.RecordAt(ref));
    one.rowRefs.push_back({ref.packetIdKind, ref.recordKind, 0});
    return one;
}

}  // namespace

int RunSetAddress(const FindOptions& options) {
    // Refused before anything is sent, the search for the appliance included.
    if (options.mac == protocol::MacAddress{}) {
        std::fputs(
            "norvane-find: 00:00:00:00:00:00 is no appliance's hardware address: "
            "it marks an adapter block that is not used\n",
            stderr);
        return 1;
    }
    const std::string refusal = address::RefuseApplianceAddress(
        options.address, options.mask, options.gateway, UpNetworks(net::ListInterfaces()));
    if (!refusal.empty()) {
        std::fprintf(stderr, "norvane-find: %s\n", refusal.c_str());
        return 1;
    }
    FinderEndpoint endpoint(options.trace);
    if (!endpoint.Open() || !endpoint.Search()) {
        return 1;
    }
    if (!endpoint.PumpUntil(FinderEndpoint::After(kFindSeconds), options.mac, Found)) {
        std::fprintf(stderr, "norvane-find: no appliance with hardware address %s answered\n",
                     MacText(options.mac).c_str());
        return 1;
    }
    const protocol::ListRowRef ref =
        endpoint.rows.rowRefs[static_cast<size_t>(endpoint.rows.pendingRow)];
    protocol::DeviceRecord record = endpoint.rows.RecordAt(ref);
    address::FollowAdapterHardwareAddress(ref.recordKind, record);

    const std::string dotted = protocol::DottedAddress(options.address);
    if (!options.noCheck) {
        const address::AddressSearchOutcome outcome = address::SearchAddress(
            address::kCheckAddress, options.address, options.mask, kCheckAttempts, kCheckTimeoutMs,
            nullptr, address::MakeSocketEchoProber());
        if (outcome.status != address::AddressSearchOutcome::kRan) {
            std::fputs("norvane-find: ", stderr);
            address::ReportSearchFailure(outcome, stderr);
            return 1;
        }
        if (outcome.found == 0) {
            std::fprintf(stderr,
                         "norvane-find: %s may be in use: it answered an echo request or "
                         "address resolution, or its echo request failed\n",
                         dotted.c_str());
            return 1;
        }
    }

    address::WriteTemporaryAddress(record, options.address, options.mask, options.gateway);
    // An appliance without a hardware address in primary is awaited by the
    // one it was found by: the all-zero address would match unused blocks.
    protocol::MacAddress pending = record.GetBlock(protocol::Block::Primary).macAddress;
    if (pending == protocol::MacAddress{}) {
        pending = options.mac;
    }
    int error = 0;
    if (!endpoint.Open() || endpoint.client.SendSetAddress(protocol::kAppliancePort, &ref, record,
                                                           nullptr, &error) == 0) {
        std::fprintf(stderr, "norvane-find: cannot send the set-address request: %s\n",
                     net::SocketErrorText(error).c_str());
        return 1;
    }
    // The rows of the first search hold the appliance as it was.
    endpoint.rows = {};
    // As the window's wait: a search at every tick, the first one a tick
    // after the request, so that the appliance has had a moment to apply it.
    // Only an answer with the address sent means that it took the request.
    const auto deadline = FinderEndpoint::After(options.seconds);
    const auto applied = [&options](const app::DeviceRows& rows) {
        return Reports(rows, options.address);
    };
    bool answered = false;
    std::string reported;
    for (;;) {
        const auto tick = std::min(deadline, FinderEndpoint::After(kRepeatSeconds));
        const bool done = endpoint.PumpUntil(tick, pending, applied);
        if (Found(endpoint.rows)) {
            answered = true;
            reported = ReportedAddresses(endpoint.rows);
        }
        if (done) {
            const app::DeviceRows row = RowOf(endpoint.rows);
            std::fputs(FormatRows(row, options).c_str(), stdout);
            return 0;
        }
        if (FinderEndpoint::Clock::now() >= deadline) {
            break;
        }
        if (!endpoint.Search()) {
            return 1;
        }
    }
    if (answered) {
        std::fprintf(stderr,
                     "norvane-find: the appliance did not take the request: within %g s it "
                     "answered with %s, not %s\n",
                     options.seconds, reported.c_str(), dotted.c_str());
    } else {
        std::fprintf(stderr, "norvane-find: the appliance did not answer with %s within %g s\n",
                     dotted.c_str(), options.seconds);
    }
    return 1;
}

}  // namespace norvane::find
