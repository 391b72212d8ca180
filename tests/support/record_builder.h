/*
 * Collects a device record through chained setters, which change the held record at once, and
 * hands out copies of it. Fields that are not set keep what a default record holds.
 */
#pragma once

#include <initializer_list>
#include <string_view>

#include "protocol/device_record.h"

namespace norvane::testing_support {

// Builds records for tests, one field at a time.
class RecordBuilder {
public:
    RecordBuilder& Name(std::string_view cp932);
    RecordBuilder& Flags(uint32_t flags);
    // The default dhcpCheck of 1 avoids 0 and -1, the two values that can hide a DHCP address.
    RecordBuilder& Address(protocol::Block block, uint32_t address, int32_t dhcpCheck = 1);
    RecordBuilder& Mac(protocol::Block block, std::initializer_list<uint8_t> mac);
    RecordBuilder& Volumes(std::initializer_list<std::pair<char, uint8_t>> volumes);
    // (state, progress) per disk.
    RecordBuilder& Disks(std::initializer_list<std::pair<uint8_t, uint8_t>> disks);
    // Array entries at 208 and 211.
    RecordBuilder& Arrays(uint8_t state208, uint16_t failed208, uint8_t state211,
                          uint16_t failed211);
    RecordBuilder& Os(uint32_t code);
    RecordBuilder& Text(protocol::TextField field, std::string_view cp932);
    RecordBuilder& Byte(uint32_t offset, uint8_t value);

    // Returns a copy, so the builder can go on changing its own record.
    protocol::DeviceRecord Build() const { return record; }

private:
    protocol::DeviceRecord record;
};

uint32_t Ip(int a, int b, int c, int d);

}  // namespace norvane::testing_support
