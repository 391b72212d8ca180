// Cost per datagram of recognising a reply and producing all of its
// record's cell texts.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/device_rows.h"
#include "protocol/device_record.h"
#include "protocol/host_conf_packet.h"

using namespace norvane;

namespace {

std::vector<uint8_t> Reply(uint32_t recordKind) {
    protocol::DeviceRecord record;
    record.SetRawText(protocol::kHostName, "\x83\x65\x83\x58\x83\x67-NAS01");
    record.SetRawText(protocol::kWorkgroup, "WORKGROUP");
    record.SetFlags(protocol::FlagExtendedStatus | protocol::FlagAdapters12 |
                    protocol::FlagAdapters34 |
                    (recordKind == 2 ? uint32_t{protocol::FlagKind2Layout} : 0u));
    for (auto block : {protocol::Block::Adapter0, protocol::Block::Adapter1,
                       protocol::Block::Adapter2, protocol::Block::Adapter3}) {
        protocol::AddressBlock b;
        b.address = 0xC0A8000A;
        b.macAddress = {0x00, 0x90, 0xFE, 0x0A, 0x1B, 0x2C};
        record.SetBlock(block, b);
    }
    record.SetOsCode(recordKind == 2 ? 513 : 148);
    return protocol::BuildReply(recordKind == 1 ? 1 : 2, record);
}

void BM_RecogniseAndCells(benchmark::State& state) {
    std::vector<uint8_t> packet = Reply(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        const protocol::ReceivedPacket received =
            protocol::RecognisePacket(packet.data(), static_cast<uint32_t>(packet.size()));
        const protocol::DeviceRecord record(received.record);
        app::RowCells cells = app::CellsOf(record, received.recordKind);
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecogniseAndCells)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
