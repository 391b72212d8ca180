/*
 * Fills one record held by the builder; each setter returns the builder so that calls chain.
 * Address and Mac read a block, change their own fields and write it back, so both work on one
 * block in either order. Volumes, Disks and Arrays write raw image offsets through Byte. Disks and
 * Arrays both start at 208, so the later call overwrites bytes of the earlier one.
 */
#include "tests/support/record_builder.h"

#include <algorithm>

namespace norvane::testing_support {

using protocol::Block;

uint32_t Ip(int a, int b, int c, int d) {
    // The first number lands in the highest byte: Ip(192, 168, 0, 10) is 0xC0A8000A. The casts
    // come before the shifts because 192 << 24 does not fit an int.
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(d);
}

RecordBuilder& RecordBuilder::Name(std::string_view cp932) {
    return Text(protocol::kHostName, cp932);
}

RecordBuilder& RecordBuilder::Flags(uint32_t flags) {
    record.SetFlags(flags);
    return *this;
}

RecordBuilder& RecordBuilder::Address(Block block, uint32_t address, int32_t dhcpCheck) {
    protocol::AddressBlock value = record.GetBlock(block);
    value.address = address;
    value.subnetMask = Ip(255, 255, 255, 0);
    value.dhcpCheck = dhcpCheck;
    record.SetBlock(block, value);
    return *this;
}

RecordBuilder& RecordBuilder::Mac(Block block, std::initializer_list<uint8_t> mac) {
    protocol::AddressBlock value = record.GetBlock(block);
    // Copies the whole list unchecked, so it must not be longer than the hardware address.
    std::copy(mac.begin(), mac.end(), value.macAddress.begin());
    record.SetBlock(block, value);
    return *this;
}

RecordBuilder& RecordBuilder::Volumes(std::initializer_list<std::pair<char, uint8_t>> volumes) {
    uint32_t offset = 200;
    for (const auto& [letter, percent] : volumes) {
        Byte(offset, static_cast<uint8_t>(letter));
        Byte(offset + 1, percent);
        offset += 2;
    }
    return *this;
}

RecordBuilder& RecordBuilder::Disks(std::initializer_list<std::pair<uint8_t, uint8_t>> disks) {
    // Three bytes per disk: a second disk of (64, 35) sets byte 211 to 64 and byte 213 to 35, and
    // byte 212 keeps its value.
    uint32_t offset = 208;
    for (const auto& [state, progress] : disks) {
        Byte(offset, state);
        Byte(offset + 2, progress);
        offset += 3;
    }
    return *this;
}

RecordBuilder& RecordBuilder::Arrays(uint8_t state208, uint16_t failed208, uint8_t state211,
                                     uint16_t failed211) {
    Byte(208, state208);
    // Low byte first: 0xF800 is stored as 0x00, 0xF8.
    Byte(209, static_cast<uint8_t>(failed208));
    Byte(210, static_cast<uint8_t>(failed208 >> 8));
    Byte(211, state211);
    Byte(212, static_cast<uint8_t>(failed211));
    Byte(213, static_cast<uint8_t>(failed211 >> 8));
    return *this;
}

RecordBuilder& RecordBuilder::Os(uint32_t code) {
    record.SetOsCode(code);
    return *this;
}

RecordBuilder& RecordBuilder::Text(protocol::TextField field, std::string_view cp932) {
    record.SetRawText(field, cp932);
    return *this;
}

RecordBuilder& RecordBuilder::Byte(uint32_t offset, uint8_t value) {
    record.MutableImage()[offset] = value;
    return *this;
}

}  // namespace norvane::testing_support
