/*
 * Picks the appliance address to use and the local adapter to reach it by. A record without the
 * adapter flags uses its primary block. Otherwise adapter 0 is tried first, and adapter 1 replaces
 * it when adapter 0 has no address, or when its network is not local but adapter 1's is.
 */
#include "address/device_address_choice.h"

#include "address/temporary_record.h"

namespace norvane::address {

using net::CNetInfo;
using protocol::Block;

namespace {

// The network a block asks for: its own when usable, else none.
uint32_t WantedNetwork(const protocol::DeviceRecord& record, uint32_t recordKind, Block block) {
    if (!record.IsAddressUsable(recordKind, block)) {
        return 0;
    }
    const protocol::AddressBlock value = record.GetBlock(block);
    return value.address & value.subnetMask;
}

uint32_t NetworkOfAdapter(const net::AdapterInfo& adapter) {
    return CNetInfo::NetworkOf(adapter.address, adapter.subnetMask);
}

AddressChoice ChooseBlock(const CNetInfo& netInfo, uint32_t recordKind,
                          const protocol::DeviceRecord& record, Block block) {
    AddressChoice choice;
    choice.address = record.GetBlock(block).address;
    choice.network = WantedNetwork(record, recordKind, block);
    // The adapter found need not be on the wanted network, which is why OnAdapterNetwork compares
    // the two again.
    choice.adapter = netInfo.FindAdapterForNetwork(choice.network);
    return choice;
}

}  // namespace

bool AddressChoice::OnAdapterNetwork() const {
    return adapter != nullptr && network == NetworkOfAdapter(*adapter);
}

AddressChoice ChooseDeviceAddress(const CNetInfo& netInfo, uint32_t recordKind,
                                  protocol::DeviceRecord& record) {
    if ((record.flags() & protocol::FlagAdapters12) == 0) {
        return ChooseBlock(netInfo, recordKind, record, Block::Primary);
    }
    FollowAdapterHardwareAddress(recordKind, record);
    AddressChoice choice = ChooseBlock(netInfo, recordKind, record, Block::Adapter0);
    // No local adapter was found, so the second block is not tried.
    if (choice.adapter == nullptr) {
        return choice;
    }
    const protocol::AddressBlock second = record.GetBlock(Block::Adapter1);
    if (choice.address != 0 && choice.network != NetworkOfAdapter(*choice.adapter)) {
        // The second adapter's network as reported, usable or not.
        const uint32_t reported = second.address & second.subnetMask;
        // The first local adapter on the reported network wins. If none matches, the choice made
        // for adapter 0 stands.
        for (int i = 0; i < netInfo.AdapterCount(); ++i) {
            const net::AdapterInfo* local = netInfo.Adapter(i);
            if (local->address != 0 && NetworkOfAdapter(*local) == reported) {
                choice.address = second.address;
                // This is 0 when the second block is not usable, although the match above used its
                // reported network. OnAdapterNetwork can then be false for the very adapter just
                // matched.
                choice.network = WantedNetwork(record, recordKind, Block::Adapter1);
                choice.adapter = local;
                break;
            }
        }
    } else if (choice.address == 0 && second.address != 0) {
        choice = ChooseBlock(netInfo, recordKind, record, Block::Adapter1);
    }
    return choice;
}

}  // namespace norvane::address
