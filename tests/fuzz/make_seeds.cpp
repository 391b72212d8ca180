// Writes a seed corpus for the datagram fuzzer: one reply of each record kind.
#include <cstdio>
#include <string>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/host_conf_packet.h"

using namespace norvane::protocol;

// Writes reply1 to reply3 into the given folder, which must already exist, as fopen creates only
// the file. Ends with 2 on wrong usage and with 1 when a file cannot be opened.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagram_fuzz_seeds DIR\n");
        return 2;
    }
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        DeviceRecord record;
        record.SetRawText(kHostName, "\x83\x65\x83\x58\x83\x67NAS");
        record.SetFlags(FlagExtendedStatus | FlagAdapters12 | FlagAdapters34 |
                        (kind == 2 ? uint32_t{FlagKind2Layout} : 0u));
        record.SetOsCode(kind == 2 ? 513 : 148);
        // Kind 1 goes out under the Quintor identifier, kinds 2 and 3 under the Torvex one, told
        // apart by the record's contents.
        const std::vector<uint8_t> packet = BuildReply(kind == 1 ? 1 : 2, record);
        const std::string path = std::string(argv[1]) + "/reply" + std::to_string(kind);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            return 1;
        }
        std::fwrite(packet.data(), 1, packet.size(), f);
        std::fclose(f);
    }
    return 0;
}
