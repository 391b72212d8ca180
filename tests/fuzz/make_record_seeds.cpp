// Writes a seed corpus for the record fuzzer: an appliance of each kind on
// and off the local network, with its management pages, a temporary
// address and a few re-announcements.
#include <cstdio>
#include <string>
#include <vector>

#include "protocol/device_record.h"

using namespace norvane::protocol;

namespace {

// Most significant byte first, as Word in record_fuzz.cpp reads it: 0x0A010001 becomes 0A 01 00
// 01.
void PutWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_fuzz_seeds DIR\n");
        return 2;
    }
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        DeviceRecord record;
        record.SetRawText(kHostName, "NAS");
        record.SetFlags(FlagExtendedStatus | FlagAdapters12 |
                        (kind == 2 ? uint32_t{FlagKind2Layout} : 0u));
        record.SetOsCode(kind == 2 ? 513 : 148);
        AddressBlock primary = record.GetBlock(Block::Primary);
        // Kind 3 lies off the local adapter's network: under the mask 0xFFFFFF00, 0x0A01000B and
        // the adapter's 0x0A010001 both give 0x0A010000, but 0xC0A8320B gives 0xC0A83200.
        primary.address = kind == 3 ? 0xC0A8320B : 0x0A01000B;
        primary.subnetMask = 0xFFFFFF00;
        primary.macAddress = {0, 0x90, 0xFE, 0, 0, static_cast<uint8_t>(kind)};
        record.SetBlock(Block::Primary, primary);
        record.SetBlock(Block::Adapter0, primary);
        record.SetRawText(kWebUiPath, "/admin");
        record.SetRawText(kRavarOdorUrlTail, ":8080/ravar");
        record.SetRawText(kDuvaviUrlTail, "/duvavi?x=1");

        // The fuzzer takes 1 + byte % 3 as the kind, so 0, 1 and 2 select 1, 2 and 3.
        std::vector<uint8_t> input = {static_cast<uint8_t>(kind - 1)};
        // Address, mask and gateway of the local adapter, then of the temporary address; the
        // fuzzer reads them by position.
        for (uint32_t word :
             {0x0A010001u, 0xFFFFFF00u, 0x0A0100FEu, 0x0A01004Du, 0xFFFFFF00u, 0x0A0100FEu}) {
            PutWord(input, word);
        }
        input.insert(input.end(), record.Image().begin(), record.Image().end());
        // The third, fifth and sixth keys repeat earlier ones, so storing them replaces entries
        // and leaves 3, 2, 1 in the table.
        for (uint8_t key : {1, 2, 1, 3, 2, 1}) {
            input.insert(input.end(), {0, 0x90, 0xFE, 0, 0, key});
        }
        // fopen creates no directory, so DIR must exist already.
        const std::string path = std::string(argv[1]) + "/record" + std::to_string(kind);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            return 1;
        }
        std::fwrite(input.data(), 1, input.size(), f);
        std::fclose(f);
    }
    return 0;
}
