#pragma once

// Appliances whose texts are meant for a terminal or a spreadsheet.
#include <string>
#include <vector>

#include "app/device_rows.h"
#include "tests/support/record_builder.h"

namespace norvane::find {

// Each is the workgroup of one appliance, and its name as far as it fits.
inline constexpr const char* kHostile[] = {"\x1b[2J", "\x1b]52;c;ZXZpbA==\x07",
                                           "\r\nFAKE-NAS 1.2.3.4", "=cmd|'/C calc'!A0",
                                           "@SUM(1)\x7f"};

// The rows of kind 1 appliances with those texts; `kind1` and `none` keep
// the tables.
inline app::DeviceRows HostileRows(std::vector<protocol::DeviceRecord>* kind1,
                                   std::vector<protocol::DeviceRecord>* none) {
    for (const char* text : kHostile) {
        kind1->push_back(
            testing_support::RecordBuilder()
                .Name(std::string(text).substr(0, 15))
                .Text(protocol::kWorkgroup, text)
                .Mac(protocol::Block::Primary, {2, 0, 0, 0, 0, static_cast<uint8_t>(kind1->size())})
                .Build());
    }
    return app::BuildRows({kind1, none, none}, std::nullopt);
}

// No control character in `text`, but CR and LF when `lineEnds`.
inline bool NoControls(const std::string& text, bool lineEnds) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && !(lineEnds && (b == '\n' || b == '\r'))) || b == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace norvane::find
