// Feeds arbitrary datagrams through recognition and, where a record is
// found, through every text operation of all three kinds.
#include <cstdint>
#include <vector>

#include "app/device_rows.h"
#include "protocol/device_record.h"
#include "protocol/host_conf_packet.h"

using namespace norvane;

// Keeps the text operations from being optimised away.
static volatile size_t sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > protocol::kMaxPacketSize) {
        return 0;
    }
    // An exactly sized copy, so that any read beyond the datagram is caught.
    std::vector<uint8_t> datagram(data, data + size);
    const protocol::ReceivedPacket received =
        protocol::RecognisePacket(datagram.data(), static_cast<uint32_t>(datagram.size()));
    if (received.record == nullptr) {
        return 0;
    }
    const protocol::DeviceRecord record(received.record);
    size_t total = 0;
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        for (const std::string& cell : app::CellsOf(record, kind)) {
            total += cell.size();
        }
        total += record.AddressText(kind, protocol::Block::Adapter3).size();
        total += record.Text(protocol::kWebUiPath).size();
        total += record.Text(protocol::kRavarOdorUrlTail).size();
        total += record.Text(protocol::kDuvaviUrlTail).size();
        total += record.Text(protocol::kVersionText).size();
        total += record.TableKey(kind)[0];
    }
    sink = total;
    return 0;
}
