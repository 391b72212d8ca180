/*
 * Edits an appliance's record in place for a temporary address. One function copies a hardware
 * address between two blocks, the other fills in the network values of primary. Both take a copy
 * of the block, change it and write it back, so the fields they don't touch survive.
 */
#include "address/temporary_record.h"

#include <array>

namespace norvane::address {

using protocol::Block;

namespace {

struct KindRules {
    bool primaryMacFollowsAdapter0;
};
// By RecordKind 1, 2, 3.
constexpr std::array<KindRules, 3> kKindRules = {{{false}, {true}, {false}}};

}  // namespace

void FollowAdapterHardwareAddress(uint32_t recordKind, protocol::DeviceRecord& record) {
    // The range test comes first because recordKind - 1 is the table index, and kind 0 would wrap
    // round to a huge one.
    if (recordKind < 1 || recordKind > 3 || !kKindRules[recordKind - 1].primaryMacFollowsAdapter0 ||
        (record.flags() & protocol::FlagAdapters12) == 0) {
        return;
    }
    protocol::AddressBlock primary = record.GetBlock(Block::Primary);
    primary.macAddress = record.GetBlock(Block::Adapter0).macAddress;
    record.SetBlock(Block::Primary, primary);
}

void WriteTemporaryAddress(protocol::DeviceRecord& record, uint32_t address, uint32_t mask,
                           uint32_t gateway) {
    record.SetFlags(record.flags() & ~uint32_t{protocol::FlagPrimaryDhcp});
    protocol::AddressBlock primary = record.GetBlock(Block::Primary);
    primary.gateway = gateway;
    primary.address = address;
    primary.subnetMask = mask;
    record.SetBlock(Block::Primary, primary);
}

}  // namespace norvane::address
